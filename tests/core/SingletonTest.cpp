/*
 * Follows a Singleton component from its first access to its destruction and into the next
 * engine's life. Three small components serve as probes: one counts its Awake calls, one asks for
 * itself inside Awake, and one looks up the singleton while being destroyed. The counts are static
 * and outlive an engine, so the fixture zeroes them before a test. After Destroy, a frame is
 * stepped before the outcome is checked.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace slingball;

namespace {

class Counter : public Singleton<Counter> {
public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
const ComponentRegistration<Counter> kCounter("CountingSingleton");

// Asks for itself while it is being created, as a manager's creation step may.
class SelfAsking : public Singleton<SelfAsking> {
public:
    SelfAsking* seenInAwake = nullptr;
    // Runs while the outer Instance() call is still creating the object. If this inner call
    // created another instance, that one's Awake would ask again, without end.
    void Awake() override { seenInAwake = Instance(); }
};
const ComponentRegistration<SelfAsking> kSelfAsking("SelfAsking");

// Unsubscribes from a singleton on its own destruction, as the game's components do.
class Subscriber : public Component {
public:
    static inline int skipped = 0;
    static inline int reached = 0;
    void OnDestroy() override {
        // The flag is asked before Instance(), so a subscriber that outlives the singleton returns
        // without touching it. The two counts tell which branch ran.
        if (Counter::applicationIsQuitting()) {
            ++skipped;
            return;
        }
        if (Counter::Instance()) ++reached;
    }
};
const ComponentRegistration<Subscriber> kSubscriber("SingletonSubscriber");

class SingletonTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Counter::awakes = 0;
        Subscriber::skipped = Subscriber::reached = 0;
        // The scene needs no content; it exists so that LoadScene has somewhere to go.
        SceneManager::RegisterBuilder("Other", [](Scene&) {});
    }
};

TEST_F(SingletonTest, FirstAccessCreatesOneNamedInstanceThatSurvivesSceneLoads) {
    Counter* first = Counter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "(singleton) CountingSingleton");
    EXPECT_EQ(first->gameObject()->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(Counter::awakes, 1);

    SceneManager::LoadScene("Other");
    Step();
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(Counter::awakes, 1);
}

TEST_F(SingletonTest, AnExistingComponentInTheSceneIsTaken) {
    Counter* placed = GameObject::Create("managers")->AddComponent<Counter>();
    // The component was placed before the first Instance() call, so a single Awake proves that the
    // lookup took it and made no second one.
    EXPECT_EQ(Counter::Instance(), placed);
    EXPECT_EQ(Counter::awakes, 1);
}

TEST_F(SingletonTest, ACreationStepAskingForItselfGetsTheInstanceBeingCreated) {
    SelfAsking* instance = SelfAsking::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->seenInAwake, instance);
}

TEST_F(SingletonTest, AfterDestructionNothingIsHandedOutAndTheQuittingFlagIsSet) {
    Counter* instance = Counter::Instance();
    EXPECT_FALSE(Counter::applicationIsQuitting());
    Destroy(instance->gameObject());
    Step();
    EXPECT_TRUE(Counter::applicationIsQuitting());
    EXPECT_EQ(Counter::Instance(), nullptr);
    EXPECT_EQ(Counter::awakes, 1);  // no new instance was made
}

TEST_F(SingletonTest, ComponentsDestroyedAtShutdownAfterTheSingletonSkipTheirUnsubscription) {
    Counter::Instance();
    GameObject::Create("listener")->AddComponent<Subscriber>();
    // The singleton object is destroyed first, then the scene's objects.
    Destroy(Counter::Instance()->gameObject());
    // This frame carries out the destruction, so the quitting flag is already set when Shutdown
    // destroys the listener.
    Step();
    Eng().Shutdown();
    EXPECT_EQ(Subscriber::skipped, 1);
    EXPECT_EQ(Subscriber::reached, 0);
    EXPECT_EQ(Counter::awakes, 1);
}

TEST_F(SingletonTest, DestroyingAnotherCopyDoesNotEndTheInstance) {
    Counter* instance = Counter::Instance();
    // Two Counters are alive from here on. The quitting flag must follow the one that Instance()
    // hands out, not whichever copy dies first.
    Counter* stray = GameObject::Create("stray")->AddComponent<Counter>();
    Destroy(stray->gameObject());
    Step();
    EXPECT_FALSE(Counter::applicationIsQuitting());
    EXPECT_EQ(Counter::Instance(), instance);
}

TEST_F(SingletonTest, ANewEngineStartsANewLife) {
    Destroy(Counter::Instance()->gameObject());
    Step();
    ASSERT_TRUE(Counter::applicationIsQuitting());
    // The old engine goes before the new one is built. Assigning over it directly would construct
    // the second engine while the first still lived.
    mEngine.reset();
    mEngine = std::make_unique<Engine>(EngineOptions{&mClock, AssetRoot()});
    EXPECT_FALSE(Counter::applicationIsQuitting());
    EXPECT_NE(Counter::Instance(), nullptr);
}

}  // namespace
