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

// Notes its object's name on every Update.
class NamedUpdate : public Component {
public:
    void Start() override { Calls().push_back(name() + ".Start"); }
    void Update() override { Calls().push_back(name()); }
};

const ComponentRegistration<PublicUpdate> kPublicUpdate("PublicUpdate");
const ComponentRegistration<NamedUpdate> kNamedUpdate("NamedUpdate");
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

// The frame walks lists of the components that have each callback, emptied of destroyed ones at
// the end of the frame: the survivors keep being called, in the order they woke.
TEST_F(FrameCallbacksTest, UpdatesGoOnInWakeOrderAcrossDestroysAndNewComers) {
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        objects.push_back(GameObject::Create(name));
        objects.back()->AddComponent<NamedUpdate>();
        // Components without an Update of their own sit between them in the full list.
        objects.back()->AddComponent<OnlyStart>();
    }
    Step();
    Calls().clear();
    Destroy(objects[0]);  // outside a frame: at once
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b", "c", "d"}));
    Calls().clear();
    Destroy(objects[1]);  // its slots moved when the lists closed up
    Destroy(objects[2]->GetComponent<OnlyStart>());
    GameObject* late = GameObject::Create("e");
    late->AddComponent<NamedUpdate>();
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"e.Start", "c", "d", "e"}));
    Calls().clear();
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c", "d", "e"}));
}

TEST_F(FrameCallbacksTest, AComponentEnabledAfterManyFramesStartsBeforeItsFirstUpdate) {
    GameObject* first = GameObject::Create("first");
    first->AddComponent<NamedUpdate>();
    GameObject* waiting = GameObject::Create("waiting");
    waiting->AddComponent<NamedUpdate>()->SetEnabled(false);
    GameObject* asleep = GameObject::Create("asleep");
    asleep->AddComponent<NamedUpdate>();
    asleep->SetActive(false);
    Step(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.Start", "first", "first", "first"}));
    Calls().clear();
    asleep->SetActive(true);
    waiting->GetComponent<NamedUpdate>()->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"waiting.Start", "asleep.Start", "first", "waiting",
                                        "asleep", "first", "waiting", "asleep"}));
}

}  // namespace
