// The frame loop calls Update, FixedUpdate and LateUpdate only on components whose type has its
// own: every override must still be called, however it is declared, and Start still runs once
// for every component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class PublicUpdate : public Component {
public:
    void Update() override { Calls().push_back("Update"); }
};

class PrivateFixedUpdate : public Component {
private:
    void FixedUpdate() override { Calls().push_back("FixedUpdate"); }
};

// Not registered itself: its override reaches the registered class below.
class LateBase : public Component {
protected:
    void LateUpdate() override { Calls().push_back("LateUpdate"); }
};
class InheritedLateUpdate : public LateBase {};

class OnlyStart : public Component {
public:
    void Start() override { Calls().push_back("Start"); }
};

const ComponentRegistration<PublicUpdate> kPublicUpdate("PublicUpdate");
const ComponentRegistration<PrivateFixedUpdate> kPrivateFixedUpdate("PrivateFixedUpdate");
const ComponentRegistration<InheritedLateUpdate> kInheritedLateUpdate("InheritedLateUpdate");
const ComponentRegistration<OnlyStart> kOnlyStart("OnlyStart");

class FrameCallbacksTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Calls().clear();
    }
};

TEST_F(FrameCallbacksTest, RegisteredTypesNameTheirOwnFrameCallbacks) {
    auto callbacks = [](const std::type_info& type) {
        return ComponentRegistry::Find(type)->callbacks & (kUpdate | kFixedUpdate | kLateUpdate);
    };
    EXPECT_EQ(callbacks(typeid(PublicUpdate)), kUpdate);
    EXPECT_EQ(callbacks(typeid(PrivateFixedUpdate)), kFixedUpdate);
    EXPECT_EQ(callbacks(typeid(InheritedLateUpdate)), kLateUpdate);
    EXPECT_EQ(callbacks(typeid(OnlyStart)), 0);
}

TEST_F(FrameCallbacksTest, EveryOverrideIsCalledAndStartRunsOnce) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<OnlyStart>();
    go->AddComponent<PublicUpdate>();
    go->AddComponent<PrivateFixedUpdate>();
    go->AddComponent<InheritedLateUpdate>();
    // A frame of one fixed step; fixed steps come before Start, so the first has no FixedUpdate.
    Step(1, Time::fixedDeltaTime());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Start", "Update", "LateUpdate"}));
    Calls().clear();
    Step(1, Time::fixedDeltaTime());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate"}));
}

}  // namespace
