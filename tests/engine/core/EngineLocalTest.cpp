/*
 * Checks values that belong to the running engine: each is made at the first Get, set up once if a
 * setup function was given, and destroyed with its engine. A journal of strings records the
 * destructions, because the values themselves are gone by the time a test can look. Frames are
 * driven by hand through a virtual clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

struct Counter {
    std::string name;
    int steps = 0;
    ~Counter() { Journal().push_back("destroyed " + name); }
};

int gSetups = 0;

void CountEachFrame(Counter& counter, Engine& engine) {
    ++gSetups;
    // The system holds a reference, so the counter must stay at one address for as long as the
    // engine ticks.
    engine.AddSystem(FramePhase::EndOfFrame, [&counter] { ++counter.steps; });
}

// constinit demands constant initialisation, so both globals are ready before any dynamic
// initialiser runs.
constinit EngineLocal<Counter> gCounter(&CountEachFrame);
constinit EngineLocal<Counter> gOther;

// Notes at its destruction whether the engine's state is still there.
class Watcher : public Component {
public:
    void OnDestroy() override {
        Journal().push_back(gCounter.TryGet() ? "OnDestroy sees the state" : "OnDestroy too late");
    }
};
const ComponentRegistration<Watcher> kWatcher("EngineLocalWatcher");

class EngineLocalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        gSetups = 0;
    }
    std::unique_ptr<Engine> NewEngine() {
        return std::make_unique<Engine>(EngineOptions{.clock = &clock, .assetRoot = {}});
    }
    void Frame(Engine& engine) {
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    VirtualClock clock;
};

TEST_F(EngineLocalTest, EachEngineGetsOneStateMadeOnFirstUseAndSetUpOnce) {
    EXPECT_EQ(gCounter.TryGet(), nullptr) << "no engine";
    auto engine = NewEngine();
    // TryGet does not make the state, so asking here leaves that to Get below.
    EXPECT_EQ(gCounter.TryGet(), nullptr) << "not made yet";
    Counter& first = gCounter.Get();
    first.name = "first";
    EXPECT_EQ(&gCounter.Get(), &first);
    EXPECT_EQ(gCounter.TryGet(), &first);
    Frame(*engine);
    Frame(*engine);
    EXPECT_EQ(first.steps, 2) << "the system added by the setup runs every frame";
    EXPECT_EQ(gSetups, 1);

    engine.reset();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"destroyed first"}));
    EXPECT_EQ(gCounter.TryGet(), nullptr);

    // The next engine (often at the same address) starts afresh.
    engine = NewEngine();
    EXPECT_EQ(gCounter.TryGet(), nullptr);
    Counter& second = gCounter.Get();
    second.name = "second";
    Frame(*engine);
    EXPECT_EQ(second.steps, 1);
    EXPECT_EQ(gSetups, 2);
}

TEST_F(EngineLocalTest, StatesOutliveTheScenesAndGoNewestFirst) {
    {
        auto engine = NewEngine();
        gCounter.Get().name = "counter";
        gOther.Get().name = "other";
        GameObject::Create("watcher")->AddComponent<Watcher>();
    }
    // The scene is torn down while both states exist, hence the watcher's line comes first.
    // gCounter was used before gOther and therefore goes after it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy sees the state", "destroyed other",
                                                   "destroyed counter"}));
}

}  // namespace
