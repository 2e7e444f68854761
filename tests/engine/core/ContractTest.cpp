/*
 * Checks that a broken engine contract is reported and the call refused, not carried out. The
 * fixture puts the contract mode on Log so that a misuse returns to the test, which then reads the
 * line from a LogCapture and looks at the state of the scene. Misuses come from plain test code,
 * from a system inside a frame and from component callbacks driven by Step. The last test has no
 * fixture: it sets Stop mode itself and expects the process to die.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Contract.h"
#include "engine/core/Coroutine.h"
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
        // SetMode hands back the mode it replaces; TearDown restores it, so that Log does not leak
        // into later tests in the same process.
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
    // One line carries the message, the text of the condition and the source file; the three finds
    // look for each of them.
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
             // The inner Tick has to come from a system, since the contract is broken only while
             // Step is already running a frame. The system is removed afterwards, or it would
             // repeat the misuse in each later frame.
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
        // For the cycle case this shows that the refused SetParent changed nothing: the child
        // still hangs under the parent.
        EXPECT_EQ(child->transform()->parent(), parent->transform());
        EXPECT_NE(parent->transform(), nullptr);
        // The one component is the object's own transform: the refused second one was not added,
        // and the refused destroy did not take it away.
        EXPECT_EQ(parent->components().size(), 1u);
    }
}

TEST_F(ContractTest, UsingAHandleWhoseObjectHasGoneLogsAndYieldsNull) {
    GameObject* go = GameObject::Create("gone");
    Ref<GameObject> ref(go);
    DestroyImmediate(go);
    LogCapture log;
    // Called by name so that the null result can be compared without being dereferenced.
    EXPECT_EQ(ref.operator->(), nullptr);
    EXPECT_TRUE(log.Contains("Ref: the object is gone"));
}

// Runs its hook from Update, an Invoke by name ("Run") or a coroutine. (A message sent by name
// may destroy its object at once: SendMessage stops then.)
class Hooked : public Component {
public:
    std::function<void(Hooked&)> onUpdate;
    std::function<void(Hooked&)> hook;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void Run() { hook(*this); }
    Coroutine RunNextFrame() {
        co_await NextFrame();
        Run();
    }
};

const ComponentRegistration<Hooked> kHooked("ContractTestHooked",
                                            [](auto& t) { t.Method("Run", &Hooked::Run); });

TEST_F(ContractTest, DestroyImmediateRefusesAnObjectWhoseCallbacksAreRunning) {
    const std::vector<std::pair<std::string, std::function<void(Hooked&)>>> callers = {
        {"Update", [](Hooked& h) { h.onUpdate = [](Hooked& self) { self.Run(); }; }},
        {"Invoke", [](Hooked& h) { h.Invoke("Run", 0); }},
        {"coroutine", [](Hooked& h) { h.StartCoroutine(h.RunNextFrame()); }},
    };
    for (const auto& [name, call] : callers) {
        SCOPED_TRACE(name);
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child", parent->transform());
        Ref<GameObject> parentRef(parent), childRef(child);
        Hooked* hooked = child->AddComponent<Hooked>();
        // The object itself, its parent, or the running component: each is refused.
        hooked->hook = [parent, tried = false](Hooked& self) mutable {
            if (std::exchange(tried, true)) return;  // Update comes every frame
            DestroyImmediate(self.gameObject());
            DestroyImmediate(parent);
            DestroyImmediate(&self);
        };
        LogCapture log;
        call(*hooked);
        // Two frames leave room for the coroutine, which suspends at NextFrame before it reaches
        // the hook.
        Step(2);
        // Three lines from one run of the hook. With the Update caller the hook is entered in both
        // frames, but exchange left "tried" true the first time, so the second entry returns
        // early; without that the count would be 6.
        EXPECT_EQ(log.Count("use Destroy, which takes effect at the end of the frame"), 3);
        // ASSERT, not EXPECT: the lines below use hooked and parent as plain pointers, which would
        // dangle if a destroy had gone through.
        ASSERT_TRUE(childRef);
        ASSERT_TRUE(parentRef);

        // Destroy is the way from a callback; outside callbacks DestroyImmediate works.
        hooked->onUpdate = [](Hooked& self) { Destroy(self.gameObject()); };
        Step();
        EXPECT_FALSE(childRef);
        DestroyImmediate(parent);
        EXPECT_FALSE(parentRef);
    }
}

TEST(ContractStopTest, DebugModeStopsAtTheFault) {
    ContractMode before = Contract::SetMode(ContractMode::Stop);
    // EXPECT_DEATH runs the statement in a child process, so the stop does not end the test
    // program, and matches the text against that process's stderr.
    EXPECT_DEATH(SB_EXPECT(false, "stop here"), "Contract broken: stop here");
    Contract::SetMode(before);
}

}  // namespace
