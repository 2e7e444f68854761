/*
 * Follows components from creation to destruction and pins down the order in which the engine
 * calls them. Recorder components write their label and the callback's name into a shared journal;
 * a test clears it, does one thing and compares the lines, so the moment of clearing decides what
 * is seen. Small components declared inside the tests destroy objects from Update or look at the
 * scene from OnDestroy, to check how a frame treats objects marked for its end. Other tests cover
 * scene loads, shutdown and messages sent by method name.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::Recorder;

namespace {

// Ping is registered under its name, which is what SendMessage looks for in the last test.
const ComponentRegistration<Recorder> kRecorder("Recorder", [](auto& t) {
    t.Field("label", &Recorder::label);
    t.Method("Ping", &Recorder::Ping);
});

class LifecycleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The journal is shared by all tests here, so lines left by an earlier one would otherwise
        // be compared too.
        Recorder::Journal().clear();
    }
    std::vector<std::string>& J() { return Recorder::Journal(); }
};

// On an inactive object Awake has yet to run when the label is set, so it logs that label; on an
// active one it has already logged the default "r".
Recorder* AddRecorder(GameObject* go, std::string label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = std::move(label);
    return r;
}

TEST_F(LifecycleTest, AwakeRunsBeforeAddComponentReturnsAndStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    // The label is set after AddComponent returns, so Awake/OnEnable ran with the default.
    AddRecorder(go, "a");
    EXPECT_EQ(J(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    J().clear();
    Step();
    EXPECT_EQ(J(), (std::vector<std::string>{"a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, InstantiateWakesParentsBeforeChildrenBeforeReturning) {
    // A detached template runs nothing.
    auto tpl = GameObject::CreateDetached("tpl");
    tpl->AddComponent<Recorder>();
    EXPECT_TRUE(J().empty());

    GameObject* original = GameObject::Create("orig");
    original->SetActive(false);
    AddRecorder(original, "parent");
    GameObject* child = GameObject::Create("kid", original->transform());
    AddRecorder(child, "child");
    EXPECT_TRUE(J().empty()) << "an inactive object defers Awake";

    original->SetActive(true);
    // Each object gets Awake and OnEnable together before its child gets either.
    EXPECT_EQ(J(), (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake",
                                             "child.OnEnable"}));
    J().clear();
    GameObject* copy = Instantiate(*original);
    // The copy logs "parent" and "child", not "r": the labels are in place before its Awake runs.
    // No Step comes between, so all four calls happen inside Instantiate.
    EXPECT_EQ(J(), (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake",
                                             "child.OnEnable"}));
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->transform()->childCount(), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndEmptiesHandles) {
    GameObject* go = GameObject::Create("a");
    Recorder* r = AddRecorder(go, "a");
    GameObject* child = GameObject::Create("child", go->transform());
    Ref<GameObject> handle(go);
    Ref<GameObject> childHandle(child);
    Ref<Recorder> component(r);
    Step();
    J().clear();

    // This type is not registered, yet the frame must call its Update all the same; the other
    // components declared inside tests rely on that too.
    struct Destroyer : Component {
        Ref<GameObject> target;
        bool stillThere = false;
        void Update() override {
            if (!target) return;
            Destroy(target.Get());
            stillThere = static_cast<bool>(target);  // still answers within the frame
            target.Reset();
        }
    };
    auto* d = GameObject::Create("d")->AddComponent<Destroyer>();
    d->target = go;
    Step();
    EXPECT_TRUE(d->stillThere);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(component);
    // The child carries no recorder, so it adds no lines; its end shows only in childHandle.
    EXPECT_EQ(J(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectDestroyedEarlierInAFrameGetsNoUpdateThatFrame) {
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Destroy(victim.Get());
        }
    };
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("victim");
    Recorder* r = AddRecorder(victim, "v");  // woke after the killer, so updates after it
    // The killer has no victim yet, so this frame proves that the recorder does get updates while
    // its object lives.
    Step();
    EXPECT_EQ(r->updates, 1);
    killer->victim = victim;
    // The plain pointer r dangles after the next Step, so from here on the test asks the handle
    // and the journal.
    Ref<Recorder> ref(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(J().begin(), J().end(), "v.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DeactivationCallsOnDisableForTheSubtreeAndStopsUpdates) {
    GameObject* parent = GameObject::Create("p");
    Recorder* rp = AddRecorder(parent, "p");
    GameObject* child = GameObject::Create("c", parent->transform());
    Recorder* rc = AddRecorder(child, "c");
    Step();
    J().clear();
    parent->SetActive(false);
    EXPECT_EQ(J(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    // Taken after the deactivation, so that any update in the three frames below would show as a
    // difference.
    int pu = rp->updates, cu = rc->updates;
    Step(3);
    EXPECT_EQ(rp->updates, pu);
    EXPECT_EQ(rc->updates, cu);
    J().clear();
    parent->SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, DisabledComponentStillAwakesButIsNotEnabled) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    Recorder* r = AddRecorder(go, "a");
    // Disabled while the object is inactive, so before Awake has run: switching the object on then
    // calls Awake but not OnEnable, and the next frame brings no Update.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(J(), (std::vector<std::string>{"a.Awake"}));
    Step();
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(r->updates, 1);
}

// Builds the list anew at each call, in the order the scene gives its roots, so it can also be
// asked in the middle of the destructions.
std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        names.push_back(root->name());
    return names;
}

// Roots destroyed in one frame are removed together at its end: the survivors keep their order,
// and code run by the destructions meanwhile sees only survivors and may reparent and create.
TEST_F(LifecycleTest, ABatchOfRootDestroysKeepsTheOrderOfTheRemainingRoots) {
    struct Destroyer : Component {
        std::vector<Ref<GameObject>> targets;
        void Update() override {
            for (auto& t : targets)
                if (t) Destroy(t.Get());
            targets.clear();
        }
    };
    // Its OnDestroy runs while the batch is being carried out: it first records the roots as they
    // stand, then changes the scene by moving one survivor and creating a new root.
    struct Witness : Component {
        // These point to variables of the test, since the witness itself is gone when the results
        // are compared.
        std::vector<std::string>* seen = nullptr;
        size_t* count = nullptr;
        Ref<GameObject> mover, newParent;
        void OnDestroy() override {
            *seen = RootNames();
            *count = SceneManager::GetActiveScene()->rootCount();
            mover->transform()->SetParent(newParent->transform());
            GameObject::Create("late");
        }
    };
    auto* destroyer = GameObject::Create("d")->AddComponent<Destroyer>();
    std::vector<GameObject*> roots;
    for (int i = 0; i < 10; ++i) roots.push_back(GameObject::Create("r" + std::to_string(i)));
    // Marks r1, r3, r5, r7 and r9 in that order, so the witness on r5 acts midway, with two
    // destroyed before it and two still to come.
    for (int i = 1; i < 10; i += 2) destroyer->targets.emplace_back(roots[i]);
    auto* witness = roots[5]->AddComponent<Witness>();
    witness->mover = roots[8];
    witness->newParent = roots[0];
    Ref<GameObject> moved(roots[8]);
    std::vector<std::string> seen;
    size_t countSeen = 0;
    witness->seen = &seen;
    witness->count = &countSeen;
    Step();

    // r1 and r3 are gone, r7 and r9 are marked: neither kind is listed.
    EXPECT_EQ(seen, (std::vector<std::string>{"d", "r0", "r2", "r4", "r6", "r8"}));
    // Eleven roots were made, d and r0 to r9. Without r1 and r3 nine remain: the six listed above
    // plus r5, r7 and r9, which the list leaves out but the count does not.
    EXPECT_EQ(countSeen, 9u) << "objects marked for the end of the frame still count";
    // r8 is missing because the witness moved it under r0, and "late" comes last as the newest
    // root: 11 - 5 destroyed - 1 moved + 1 created = 6.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"d", "r0", "r2", "r4", "r6", "late"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 6u);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->parent(), roots[0]);
}

TEST_F(LifecycleTest, SingleSceneLoadDestroysOldObjectsButKeepsSurvivors) {
    SceneManager::RegisterBuilder("Next", [](Scene&) { GameObject::Create("fresh"); });
    GameObject* old = GameObject::Create("old");
    AddRecorder(old, "old");
    GameObject* keeper = GameObject::Create("keeper");
    AddRecorder(keeper, "keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> oldRef(old), keeperRef(keeper);
    J().clear();
    // No Step follows, so the whole change of scene must be complete when LoadScene returns.
    SceneManager::LoadScene("Next");
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keeperRef);
    // The keeper adds no lines: it crosses to the new scene without being disabled or destroyed.
    EXPECT_EQ(J(), (std::vector<std::string>{"old.OnDisable", "old.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
}

TEST_F(LifecycleTest, AsyncLoadCompletesOnALaterFrameAndRaisesCompletion) {
    SceneManager::RegisterBuilder("Later", [](Scene&) { GameObject::Create("x"); });
    auto op = SceneManager::LoadSceneAsync("Later", LoadSceneMode::Additive);
    int completions = 0;
    op->completed += [&](AsyncOperation&) { ++completions; };
    EXPECT_FALSE(op->isDone()) << "loads in the background, not at once";
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(completions, 1);
    // The scene the test began in, "Untitled", and the one just loaded.
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled")
        << "additive keeps the active scene";
}

TEST_F(LifecycleTest, ShutdownRunsOnDestroyForEverything) {
    AddRecorder(GameObject::Create("a"), "a");
    GameObject* keeper = GameObject::Create("k");
    AddRecorder(keeper, "k");
    DontDestroyOnLoad(keeper);
    J().clear();
    // Called here and not left to the teardown, so that the journal can still be read afterwards.
    Eng().Shutdown();
    // Counting asks for exactly one call per object and leaves open in which order the two objects
    // go.
    EXPECT_EQ(std::count(J().begin(), J().end(), "a.OnDestroy"), 1);
    EXPECT_EQ(std::count(J().begin(), J().end(), "k.OnDestroy"), 1);
}

}  // namespace

namespace {

class SelfDestroyer : public Component {
public:
    int calls = 0;
    void Vanish() {
        // Counted before the destroy, because the component goes with its object and must not be
        // touched after that call.
        ++calls;
        DestroyImmediate(gameObject());
    }
};
const ComponentRegistration<SelfDestroyer> kSelfDestroyer("SelfDestroyer", [](auto& t) {
    t.Method("Vanish", &SelfDestroyer::Vanish);
});

TEST_F(LifecycleTest, AMessageWhoseHandlerDestroysTheObjectStopsThere) {
    GameObject* go = GameObject::Create("doomed");
    go->AddComponent<SelfDestroyer>();
    // The second component would be the next receiver; sending must stop before it, as it went
    // with the object during the first call.
    go->AddComponent<SelfDestroyer>();
    Ref<GameObject> ref(go);
    LogCapture capture;
    go->SendMessage("Vanish");
    EXPECT_FALSE(ref);
    // An empty log shows that the immediate destroy was not refused and that the early stop was
    // not reported as a missing receiver.
    EXPECT_TRUE(capture.Lines().empty());
}

// A message is taken by every component that registered the method; without a receiver it is
// logged only when one is required, and the caller learns whether anyone took it.
TEST_F(LifecycleTest, AMessageSaysWhetherItWasTakenAndLogsOnlyARequiredOne) {
    struct Case {
        const char* name;
        bool withReceivers;
        SendMessageOptions options;
        bool taken;
        bool logged;
    };
    const Case cases[] = {
        {"required, taken", true, SendMessageOptions::RequireReceiver, true, false},
        {"required, nobody", false, SendMessageOptions::RequireReceiver, false, true},
        {"optional, taken", true, SendMessageOptions::DontRequireReceiver, true, false},
        {"optional, nobody", false, SendMessageOptions::DontRequireReceiver, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        J().clear();
        // Listeners of earlier cases stay in the scene but add no lines, because the message
        // reaches only components of the object it is sent to.
        GameObject* go = GameObject::Create(std::string("listener ") + c.name);
        if (c.withReceivers) {
            AddRecorder(go, "first");
            AddRecorder(go, "second");
        }
        // Adding the recorders has logged their Awake and OnEnable; clearing again leaves only
        // what the message causes.
        J().clear();
        LogCapture capture;
        EXPECT_EQ(go->SendMessage("Ping", {}, c.options), c.taken);
        const std::vector<std::string> calls =
            c.withReceivers ? std::vector<std::string>{"first.Ping", "second.Ping"}
                            : std::vector<std::string>{};
        EXPECT_EQ(J(), calls);
        EXPECT_EQ(capture.Contains("has a method 'Ping'"), c.logged);
    }
}

}  // namespace
