#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Contract.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Broken contracts log and return, as in a release build.
class ContractTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mBefore = Contract::SetMode(ContractMode::Log);
    }
    void TearDown() override {
        Contract::SetMode(mBefore);
        EngineFixture::TearDown();
    }
    ContractMode mBefore = ContractMode::Stop;
};

TEST_F(ContractTest, HeldContractIsSilentAndBrokenOneLogsWhatToDoInstead) {
    LogCapture log;
    EXPECT_TRUE(SB_EXPECT(1 + 1 == 2, "never shown"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(SB_EXPECT(1 + 1 == 3, "count again"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Contract broken: count again"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("1 + 1 == 3"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("ContractTest.cpp"), std::string::npos);
}

// Each misuse is refused with a line naming the fix, and the program goes on unharmed.
TEST_F(ContractTest, MisusesAreRefusedWithAMessageAndLeaveTheSceneIntact) {
    struct Case {
        std::string name;
        std::function<void(GameObject& parent, GameObject& child)> misuse;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"second transform",
         [](GameObject& parent, GameObject&) {
             EXPECT_EQ(parent.AttachComponent(std::make_unique<Transform>()), nullptr);
         },
         "pass the transform type to GameObject::Create"},
        {"parent cycle",
         [](GameObject& parent, GameObject& child) {
             parent.transform()->SetParent(child.transform(), false);
         },
         "that would make a cycle"},
        {"destroy a transform at once",
         [](GameObject& parent, GameObject&) { DestroyImmediate(parent.transform()); },
         "destroy the object instead"},
        {"tick inside a frame",
         [this](GameObject&, GameObject&) {
             int id = Eng().AddSystem(FramePhase::Input, [this] { Eng().Tick(); });
             Step();
             Eng().RemoveSystem(id);
         },
         "a frame is already running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child", parent->transform());
        LogCapture log;
        c.misuse(*parent, *child);
        EXPECT_TRUE(log.Contains(c.fragment)) << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_EQ(child->transform()->parent(), parent->transform());
        EXPECT_NE(parent->transform(), nullptr);
        EXPECT_EQ(parent->components().size(), 1u);
    }
}

TEST_F(ContractTest, UsingAHandleWhoseObjectHasGoneLogsAndYieldsNull) {
    GameObject* go = GameObject::Create("gone");
    Ref<GameObject> ref(go);
    DestroyImmediate(go);
    LogCapture log;
    EXPECT_EQ(ref.operator->(), nullptr);
    EXPECT_TRUE(log.Contains("Ref: the object is gone"));
}

// Runs a hook from its Update.
class OnUpdate : public Component {
public:
    std::function<void(OnUpdate&)> hook;
    void Update() override {
        if (hook) hook(*this);
    }
};

TEST_F(ContractTest, DestroyImmediateRefusesAnObjectWhoseCallbacksAreRunning) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    Ref<GameObject> parentRef(parent), childRef(child);
    OnUpdate* updating = child->AddComponent<OnUpdate>();
    // The object itself, its parent, or the running component: each is refused.
    updating->hook = [&](OnUpdate& self) {
        DestroyImmediate(self.gameObject());
        DestroyImmediate(parent);
        DestroyImmediate(&self);
    };
    LogCapture log;
    Step();
    EXPECT_EQ(log.Count("use Destroy, which takes effect at the end of the frame"), 3);
    EXPECT_TRUE(childRef);
    EXPECT_TRUE(parentRef);

    // Destroy from the callback is the way; outside callbacks DestroyImmediate works.
    updating->hook = [](OnUpdate& self) { Destroy(self.gameObject()); };
    Step();
    EXPECT_FALSE(childRef);
    DestroyImmediate(parent);
    EXPECT_FALSE(parentRef);
}

TEST(ContractStopTest, DebugModeStopsAtTheFault) {
    ContractMode before = Contract::SetMode(ContractMode::Stop);
    EXPECT_DEATH(SB_EXPECT(false, "stop here"), "Contract broken: stop here");
    Contract::SetMode(before);
}

}  // namespace
