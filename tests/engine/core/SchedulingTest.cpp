/*
 * Checks when invokes and coroutines go on, measured in scaled time, real time, frames and fixed
 * steps, and what ends them early. Timed does the waiting and notes the time, frame or step at
 * which it went on; a test starts it, moves the engine along with Step or RunFor, and compares the
 * notes. StartCoroutine runs a routine up to its first wait, and the rest happens while the engine
 * is stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records the real time at which its calls and routines resume.
class Timed : public Component {
public:
    std::vector<double> calls;
    int steps = 0;
    // -1 means not resumed yet, a value no time since startup can take.
    double resumedAt = -1;
    int predicateChecks = 0;

    void Tick() { calls.push_back(Time::realtimeSinceStartup()); }
    void FixedUpdate() override { ++steps; }

    Coroutine WaitScaled(float seconds) {
        co_await WaitForSeconds(seconds);
        resumedAt = Time::realtimeSinceStartup();
    }
    Coroutine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        resumedAt = Time::realtimeSinceStartup();
    }
    Coroutine Nested() {
        co_await WaitScaled(0.5f);
        co_await NextFrame();
        resumedAt = -2;  // marks that the outer routine went on after the inner one
    }
    // The flag is read through the pointer at every check, so it has to outlive the routine.
    Coroutine UntilFlag(bool* flag) {
        co_await WaitUntil([this, flag] {
            ++predicateChecks;
            return *flag;
        });
        resumedAt = Time::realtimeSinceStartup();
    }
    // Notes the frame before each wait, so the first entry is made during StartCoroutine itself.
    Coroutine Frames(std::vector<int64_t>* frames) {
        for (int i = 0; i < 3; ++i) {
            frames->push_back(Time::frameCount());
            co_await NextFrame();
        }
    }
    Coroutine FixedThenEnd(std::vector<std::string>* log) {
        co_await WaitForFixedUpdate();
        log->push_back("fixed " + std::to_string(steps));
        co_await WaitForEndOfFrame();
        log->push_back("end");
    }
};

// Invoke looks methods up by this string; a name that is not registered is logged and nothing is
// called.
const ComponentRegistration<Timed> kTimed("Timed", [](auto& t) { t.Method("Tick", &Timed::Tick); });

class SchedulingTest : public testing_support::EngineFixture {
protected:
    Timed* Make() { return GameObject::Create("timed")->AddComponent<Timed>(); }
    // Sets the scale and the fixed step the way the game does (0.02 × scale).
    static void Scale(float s) {
        Time::SetTimeScale(s);
        // The step shrinks with the scale, which keeps the number of steps per real second the
        // same. At 0.05 a step is 0.001 game seconds and a real second holds 0.05 of them, so 50
        // steps remain.
        Time::SetFixedDeltaTime(0.02f * s);
    }
};

// Serves as the tolerance: a wait ends on a frame, so it may be up to one frame late.
constexpr double kFrame = 1.0 / 60.0;

// The real time by which a wait of `gameSeconds` must have ended, at the given scale.
struct ScaleCase {
    float scale;
    float gameSeconds;
    // The game time divided by the scale: 0.1 s at scale 0.05 takes 2 real seconds.
    double expectedReal;  // < 0: never
    // GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in
    // readable form.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) {
        *os << "scale " << c.scale << ", " << c.gameSeconds << " s";
    }
};

class ScaledWaitTest : public SchedulingTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledWaitTest, InvokeAndScaledWaitEndAfterScaledTime) {
    const ScaleCase c = GetParam();
    Scale(c.scale);
    Timed* t = Make();
    t->Invoke("Tick", c.gameSeconds);
    t->StartCoroutine(t->WaitScaled(c.gameSeconds));
    RunFor(5.0);
    // The 5 seconds run are well beyond the longest finite case of 2, so a scale of 0 must leave
    // both waits pending, not finished or dropped.
    if (c.expectedReal < 0) {
        EXPECT_TRUE(t->calls.empty());
        EXPECT_EQ(t->resumedAt, -1);
        EXPECT_TRUE(t->IsInvoking("Tick"));
        return;
    }
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_NEAR(t->calls[0], c.expectedReal, kFrame + 1e-6);
    // The check above would also accept an early end. This one rules it out, apart from rounding.
    EXPECT_GE(t->calls[0] + 1e-6, c.expectedReal);
    EXPECT_NEAR(t->resumedAt, c.expectedReal, kFrame + 1e-6);
    EXPECT_FALSE(t->IsInvoking("Tick"));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledWaitTest,
                         ::testing::Values(ScaleCase{1.f, 1.f, 1.0}, ScaleCase{0.05f, 0.1f, 2.0},
                                           ScaleCase{0.f, 0.5f, -1}));

TEST_F(SchedulingTest, RealTimeWaitIgnoresTheScale) {
    for (float scale : {1.f, 0.05f, 0.f}) {
        Scale(scale);
        Timed* t = Make();
        // The clock runs on from one scale to the next, so the wait is measured from its own
        // start.
        double start = Time::realtimeSinceStartup();
        t->StartCoroutine(t->WaitReal(0.5f));
        RunFor(1.0);
        EXPECT_NEAR(t->resumedAt - start, 0.5, kFrame + 1e-6) << "scale " << scale;
    }
}

TEST_F(SchedulingTest, FixedStepsAtScaleFiveHundredthsRunFiftyPerRealSecond) {
    Scale(0.05f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.001f);
    Timed* t = Make();
    // Lets the component start before counting, so the measured second holds nothing but regular
    // steps.
    Step();  // Start
    int before = t->steps;
    double gameBefore = Time::timeAsDouble();
    RunFor(1.0);
    EXPECT_NEAR(t->steps - before, 50, 1);
    EXPECT_NEAR(Time::timeAsDouble() - gameBefore, 0.05, 1e-6);
}

TEST_F(SchedulingTest, ZeroScaleRunsNoFixedStep) {
    Scale(0.f);
    EXPECT_GT(Time::fixedDeltaTime(), 0.f) << "held at a small minimum";
    Timed* t = Make();
    RunFor(1.0);
    EXPECT_EQ(t->steps, 0);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.f);
}

TEST_F(SchedulingTest, InvokeRepeatingKeepsItsRateUntilCancelled) {
    Timed* t = Make();
    t->InvokeRepeating("Tick", 0.5f, 0.25f);
    // Slightly over a second, so that the call due at 1.0 falls inside the run.
    RunFor(1.01);
    ASSERT_EQ(t->calls.size(), 3u);  // 0.5, 0.75, 1.0
    EXPECT_NEAR(t->calls[2] - t->calls[0], 0.5, kFrame + 1e-6);
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking());
    RunFor(1.0);
    EXPECT_EQ(t->calls.size(), 3u);
}

TEST_F(SchedulingTest, InvokeKeepsRunningWhileInactiveAndStopsWithTheComponent) {
    Timed* t = Make();
    t->Invoke("Tick", 0.2f);
    t->gameObject()->SetActive(false);
    RunFor(0.5);
    // The call still arrives although the object was deactivated before it was due.
    EXPECT_EQ(t->calls.size(), 1u);

    Timed* u = Make();
    u->Invoke("Tick", 0.2f);
    Destroy(u);
    RunFor(0.5);  // nothing to call, nothing crashes
}

TEST_F(SchedulingTest, UnknownInvokeMethodIsLoggedOnce) {
    engine::LogCapture capture;
    Timed* t = Make();
    t->Invoke("NoSuchMethod", 0);
    t->Invoke("NoSuchMethod", 0);
    Step();
    EXPECT_EQ(capture.Count("NoSuchMethod"), 1);
}

TEST_F(SchedulingTest, NextFrameResumesOncePerFrame) {
    Timed* t = Make();
    std::vector<int64_t> frames;
    t->StartCoroutine(t->Frames(&frames));  // runs to its first wait now
    // More frames than the routine needs, so an extra resume would show up as a wrong count or a
    // gap.
    Step(5);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    EXPECT_EQ(frames[2], frames[1] + 1);
}

TEST_F(SchedulingTest, NestedRoutineRunsToItsEndThenTheOuterGoesOn) {
    Timed* t = Make();
    t->StartCoroutine(t->Nested());
    // 0.4 s is short of the inner wait of 0.5 s, and the further 0.2 s passes it, with frames to
    // spare for NextFrame.
    RunFor(0.4);
    EXPECT_EQ(t->resumedAt, -1);
    RunFor(0.2);
    EXPECT_EQ(t->resumedAt, -2);
}

TEST_F(SchedulingTest, PredicateWaitChecksEachFrame) {
    Timed* t = Make();
    bool flag = false;
    t->StartCoroutine(t->UntilFlag(&flag));
    Step(3);
    EXPECT_EQ(t->resumedAt, -1);
    flag = true;
    Step();
    EXPECT_GT(t->resumedAt, 0);
    // One check per step: three that see false and one that sees true.
    EXPECT_EQ(t->predicateChecks, 4);
}

TEST_F(SchedulingTest, FixedAndEndOfFrameWaits) {
    Timed* t = Make();
    Step();
    std::vector<std::string> log;
    t->StartCoroutine(t->FixedThenEnd(&log));
    Step();
    // Both waits end within the single step, the fixed one first.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed " + std::to_string(t->steps), "end"}));
}

TEST_F(SchedulingTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    Timed* t = Make();
    t->StartCoroutine(t->WaitScaled(0.2f));
    t->SetEnabled(false);
    RunFor(0.3);
    EXPECT_GT(t->resumedAt, 0) << "a disabled component's routine goes on";

    Timed* u = Make();
    u->StartCoroutine(u->WaitScaled(0.2f));
    u->gameObject()->SetActive(false);
    // Activating the object again does not bring the stopped routine back.
    u->gameObject()->SetActive(true);
    RunFor(0.3);
    EXPECT_EQ(u->resumedAt, -1) << "deactivation stopped it";
}

TEST_F(SchedulingTest, RoutinesStopWithTheirOwner) {
    Timed* t = Make();
    t->StartCoroutine(t->WaitScaled(0.2f));
    // The scheduler's count is used because the component is gone afterwards and cannot be asked.
    EXPECT_EQ(Eng().Coroutines().Count(), 1u);
    Destroy(t->gameObject());
    RunFor(0.3);
    EXPECT_EQ(Eng().Coroutines().Count(), 0u);
}

TEST_F(SchedulingTest, StopCoroutineByHandle) {
    Timed* t = Make();
    CoroutineHandle h = t->StartCoroutine(t->WaitScaled(0.2f));
    t->StopCoroutine(h);
    RunFor(0.3);
    EXPECT_EQ(t->resumedAt, -1);
}

}  // namespace
