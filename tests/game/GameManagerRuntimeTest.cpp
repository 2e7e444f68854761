/*
 * Drives a GameManager through whole scenes of play and checks its public state, its events, the
 * stored preferences and the analytics it reports. A typical test sets the number of targets,
 * starts the sub level, then removes targets, fails, revives or steps the countdown by hand.
 * Target removal is tracked by two counts, and the gap between them decides whether a finish or a
 * failure may still happen. The time scale tests follow one shared engine value that calls of
 * different priority compete for, and which climbs back or is restored over real time. The last
 * tests cover upgrade tables that are too short or empty, and the back key.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/game/GameManagerFixture.h"

namespace slingball::test {
namespace {

using engine::PlayerPrefs;

// Tests call Watch() before the actions they measure, since a raise that comes before the handlers
// are added is not counted.
class GameManagerRuntimeTest : public GameManagerFixture {
protected:
    // Counts the raises of each level event.
    struct Counts {
        // Googletest builds a new fixture object for each test, so these zeros hold at the start
        // of each one.
        int start = 0, finish = 0, fail = 0, reborn = 0, cannonStart = 0, cannonEnd = 0;
    };
    // Adds one handler per event, each writing into the fixture's own counts. Call it once in a
    // test: a second call would add the handlers again, and each raise would then count twice.
    Counts& Watch() {
        GameManager& gm = GM();
        gm.OnLevelStart.Add([this] { ++counts.start; });
        gm.OnLevelFinish.Add([this] { ++counts.finish; });
        gm.OnLevelFail.Add([this] { ++counts.fail; });
        gm.OnLevelReborn.Add([this] { ++counts.reborn; });
        gm.OnBallCannonStart.Add([this] { ++counts.cannonStart; });
        gm.OnBallCannonEnd.Add([this] { ++counts.cannonEnd; });
        return counts;
    }
    Counts counts;
};

// mLeftTargetNumNoAni drops when a target goes down and mLeftTargetNum when its animation has
// ended. The finish is tied to the second count, so it comes with the third DestroyTarget and not
// with the third DestroyTargetNoAni.
TEST_F(GameManagerRuntimeTest, ThreeTargetsFinishOnceAtTheLastRemoval) {
    GameManager& gm = GM();
    Watch();
    engine::LogCapture log;
    gm.SetLevelTargetNum(3);
    gm.SubLevelStart();
    EXPECT_FALSE(gm.CheckLevelStartFinish());

    for (int i = 0; i < 3; ++i) gm.DestroyTargetNoAni();
    EXPECT_EQ(gm.mLeftTargetNumNoAni, 0);
    EXPECT_TRUE(gm.CheckLevelStartFinish());
    // The two checks read different counts: here the first count is 0 while mLeftTargetNum is
    // still 3.
    EXPECT_FALSE(gm.CheckLevelFinish());

    gm.DestroyTarget();
    gm.DestroyTarget();
    EXPECT_EQ(counts.finish, 0);
    gm.DestroyTarget();
    EXPECT_EQ(counts.finish, 1);
    EXPECT_TRUE(gm.mIsLevelFinish);
    EXPECT_FALSE(gm.mIsLevelStart);
    EXPECT_EQ(log.Count("level finish"), 1);

    // Counts stay at 0 and nothing more is raised.
    gm.DestroyTarget();
    // Both counts are already 0, so a further removal of either kind must neither take them to -1
    // nor raise a second finish.
    gm.DestroyTargetNoAni();
    EXPECT_EQ(gm.mLeftTargetNum, 0);
    EXPECT_EQ(gm.mLeftTargetNumNoAni, 0);
    EXPECT_EQ(counts.finish, 1);
}

TEST_F(GameManagerRuntimeTest, SetLevelTargetNumResetsBothCountsAndTheStart) {
    GameManager& gm = GM();
    gm.SetLevelTargetNum(2);
    gm.SubLevelStart();
    ASSERT_TRUE(gm.mIsLevelStart);
    // A number other than the first 2 shows that both counts are refilled rather than kept.
    // Clearing mIsLevelStart is what lets the next SubLevelStart run again.
    gm.SetLevelTargetNum(5);
    EXPECT_EQ(gm.mLeftTargetNum, 5);
    EXPECT_EQ(gm.mLeftTargetNumNoAni, 5);
    EXPECT_FALSE(gm.mIsLevelStart);
}

// While mIsLevelFail is set the last removal still brings the count to 0 but raises no finish.
// That finish is made up for after the rebirth by FinishDeferredLevel.
TEST_F(GameManagerRuntimeTest, FinishWhileFailedIsDeferredToTheRebirth) {
    GameManager& gm = GM();
    Watch();
    gm.SetLevelTargetNum(1);
    gm.SubLevelStart();
    gm.LevelFail();
    ASSERT_TRUE(gm.mIsLevelFail);

    // A missile still in flight brings the last target down while the ball is dead.
    gm.DestroyTargetNoAni();
    gm.DestroyTarget();
    EXPECT_EQ(gm.mLeftTargetNum, 0);
    EXPECT_EQ(counts.finish, 0);
    EXPECT_FALSE(gm.mIsLevelFinish);

    gm.LevelReborn();
    gm.FinishDeferredLevel();
    EXPECT_EQ(counts.finish, 1);
    EXPECT_TRUE(gm.mIsLevelFinish);
    // The finish flag is set by now, so a repeated call must not raise the event again.
    gm.FinishDeferredLevel();
    EXPECT_EQ(counts.finish, 1);
}

// The counterpart of the test above: the same fail and rebirth, but both targets still stand, so
// FinishDeferredLevel has nothing to make up for.
TEST_F(GameManagerRuntimeTest, DeferredFinishNeedsEveryTargetRemoved) {
    GameManager& gm = GM();
    Watch();
    gm.SetLevelTargetNum(2);
    gm.SubLevelStart();
    gm.LevelFail();
    gm.LevelReborn();
    gm.FinishDeferredLevel();
    EXPECT_EQ(counts.finish, 0);
}

// Checks two separate grounds for refusing a failure: the count without animation at 0, and the
// finish flag. A refused failure must also leave the death counter alone.
TEST_F(GameManagerRuntimeTest, FailureIsRefusedOnceTheFinishHasBegun) {
    GameManager& gm = GM();
    Watch();
    gm.SetLevelTargetNum(1);
    gm.SubLevelStart();
    gm.DestroyTargetNoAni();  // the last target is down, its animation plays
    gm.LevelFail();
    EXPECT_EQ(counts.fail, 0);
    EXPECT_FALSE(gm.mIsLevelFail);
    EXPECT_EQ(gm.mBigLevelDieTime, 0);

    gm.DestroyTarget();  // finished
    // Refilling the counts takes away the first ground for refusal, a count of 0, before the
    // finish flag is set by hand.
    gm.SetLevelTargetNum(1);
    gm.mIsLevelFinish = true;
    gm.LevelFail();
    EXPECT_EQ(counts.fail, 0);
}

TEST_F(GameManagerRuntimeTest, FailureSetsItsFlagsInOrder) {
    GameManager& gm = GM();
    Watch();
    gm.SetLevelTargetNum(2);
    gm.SubLevelStart();
    // Starts as true so that the check below also fails if the handler is not called at all.
    bool pausedDuringEvent = true;
    gm.OnLevelFail.Add([&] { pausedDuringEvent = gm.mIsPause; });
    // Puts time between the start and the failure, so a fail time noted at the start would miss
    // the tolerance of 1e-3.
    RunFor(1.0);
    gm.LevelFail();
    EXPECT_EQ(counts.fail, 1);
    EXPECT_FALSE(pausedDuringEvent);  // raised before the pause
    EXPECT_TRUE(gm.mIsPause);
    EXPECT_FALSE(gm.mIsLevelStart);
    EXPECT_TRUE(gm.mIsLevelFail);
    // mIsFail is read through the class because it is static and so is shared by whatever managers
    // exist, unlike the other flags here.
    EXPECT_TRUE(GameManager::mIsFail);
    EXPECT_EQ(gm.mBigLevelDieTime, 1);
    EXPECT_NEAR(gm.mLastLevelFailTime, engine::Time::realtimeSinceStartup(), 1e-3);
}

// Forty steps of 0.5 s ask for 20 s from a clock of 15 s. Step 30 brings it to 0 and raises the
// failure, which pauses the game, so the last ten steps change nothing and cannot fail again.
TEST_F(GameManagerRuntimeTest, CountdownRunningOutFailsExactlyOnce) {
    GameManager& gm = GM();
    Watch();
    gm.SetLevelTargetNum(3);
    gm.BigLevelStart();
    EXPECT_FLOAT_EQ(gm.mCurrentLeftTime, 15.f);  // time upgrade level 1
    gm.SubLevelStart();

    int displayed = 0;
    for (int i = 0; i < 40; ++i)
        if (gm.CountDownStep(0.5f)) ++displayed;
    EXPECT_EQ(counts.fail, 1);
    EXPECT_EQ(gm.mBigLevelDieTime, 1);
    EXPECT_FLOAT_EQ(gm.mCurrentLeftTime, 0.f);  // the failure's pause stopped the clock
    // 15 / 0.5 = 30: the step that reaches 0 still returns true, and the ten paused ones return
    // false.
    EXPECT_EQ(displayed, 30);
}

TEST_F(GameManagerRuntimeTest, BonusSubLevelNeverFailsOnTime) {
    GameManager& gm = GM();
    Watch();
    gm.subLevel = 3;
    gm.SetLevelTargetNum(3);
    gm.mCurrentLeftTime = 1;
    gm.SubLevelStart();
    // In sub level 3 the step returns false yet the clock goes on falling below zero: 1 - 10 * 0.5
    // = -4, with no failure.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(gm.CountDownStep(0.5f));
    EXPECT_FLOAT_EQ(gm.mCurrentLeftTime, -4.f);
    EXPECT_EQ(counts.fail, 0);
}

// No SubLevelStart is called here, so the pause alone decides whether a step moves the clock.
TEST_F(GameManagerRuntimeTest, PausedCountdownStandsStill) {
    GameManager& gm = GM();
    gm.SetLevelTargetNum(1);
    gm.mCurrentLeftTime = 10;
    gm.PauseGame();
    EXPECT_TRUE(gm.IsPause());
    EXPECT_FALSE(gm.CountDownStep(1.f));
    EXPECT_FLOAT_EQ(gm.mCurrentLeftTime, 10.f);
    gm.ResumeGame();
    EXPECT_TRUE(gm.CountDownStep(1.f));
    EXPECT_FLOAT_EQ(gm.mCurrentLeftTime, 9.f);
}

TEST_F(GameManagerRuntimeTest, BigLevelStartFillsTheCountdownFromTheUpgradeLevel) {
    GameManager& gm = GM();
    // Stored after the manager exists, so the upgrade level has to be read when the countdown is
    // filled and not just at creation.
    PlayerPrefs::SetInt("CurrentLifeTimePropertyLevel", 2);
    gm.currentLevelCollectCoin = 12;
    gm.currentLevelCollectDiamond = 3;
    gm.mCurrentLeftTime = 1;
    gm.BigLevelStart();
    // The 1 s left over is replaced and not added to, otherwise this would be 16.3.
    EXPECT_FLOAT_EQ(gm.mCurrentLeftTime, 15.3f);
    EXPECT_EQ(gm.currentLevelCollectCoin, 0);
    EXPECT_EQ(gm.currentLevelCollectDiamond, 0);
}

TEST_F(GameManagerRuntimeTest, SubLevelStartClearsTheSubLevelAndReportsOnce) {
    GameManager& gm = GM();
    Watch();
    gm.SetLevelTargetNum(2);
    // The flags and the rebirth count are dirtied first, so that the checks below see them being
    // cleared and not just their initial values.
    gm.mIsPause = true;
    gm.mIsCannonBall = true;
    gm.isThornKill = gm.isDropWater = gm.isEnemyKill = gm.isIced = true;
    gm.rebornCount = 2;
    // Drops what was reported while the manager was created, so the event counts below belong to
    // the start alone.
    engine::Analytics::Clear();
    RunFor(2.0);

    gm.SubLevelStart();
    EXPECT_TRUE(gm.mIsLevelStart);
    EXPECT_NEAR(gm.mCurrentSubLevelRealStartTime, engine::Time::realtimeSinceStartup(), 1e-3);
    EXPECT_FALSE(gm.mIsPause);
    EXPECT_FALSE(gm.mIsCannonBall);
    EXPECT_FALSE(gm.isThornKill || gm.isDropWater || gm.isEnemyKill || gm.isIced);
    EXPECT_EQ(gm.rebornCount, 0);
    EXPECT_EQ(gm.playcountBeforeEnterbackground, 1);
    EXPECT_EQ(counts.start, 1);

    ASSERT_EQ(App().umengLevelStarts.size(), 1u);
    EXPECT_EQ(App().umengLevelStarts[0], "L01_1_1");
    auto starts = EventsNamed("levelstart");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(TextParam(starts[0].params, "level"), "1_1");
    EXPECT_EQ(TextParam(starts[0].params, "realLevel"), "L01_1_1");
    auto bigStarts = EventsNamed("bigLevelStart");
    ASSERT_EQ(bigStarts.size(), 1u);
    EXPECT_EQ(IntParam(bigStarts[0].params, "level"), 1);

    // A second call in the same sub level changes and reports nothing.
    gm.rebornCount = 4;
    // mIsLevelStart is still set from the first call, which makes this one return early. A start
    // that ran in full would bring the rebirth count of 4 back to 0.
    gm.SubLevelStart();
    EXPECT_EQ(gm.rebornCount, 4);
    EXPECT_EQ(counts.start, 1);
    EXPECT_EQ(CountEvents("levelstart"), 1);
    EXPECT_EQ(App().umengLevelStarts.size(), 1u);
}

// The two reports of one start name different layouts. The first gets the Easy one, L01_1_1, the
// second the Normal one, L01_1_2, and the difficulty read afterwards is the third entry of the
// rotation, Easy again.
TEST_F(GameManagerRuntimeTest, SubLevelStartAdvancesTheRotationTwice) {
    // Counter 5 is tier Normal: Easy, Normal, Easy, ...
    PlayerPrefs::SetInt("mBigLevelFinishBeforeDie", 5);
    GameManager& gm = GM();
    gm.SetLevelTargetNum(1);
    gm.SubLevelStart();
    EXPECT_EQ(App().umengLevelStarts.at(0), "L01_1_1");
    EXPECT_EQ(TextParam(EventsNamed("levelstart").at(0).params, "realLevel"), "L01_1_2");
    EXPECT_EQ(gm.CurrentLevelDifficultyType(), DifficultyType::Easy);
}

TEST_F(GameManagerRuntimeTest, BigLevelStartIsReportedOnlyOnAuthoredFirstSubLevels) {
    struct Case {
        int bigLevel;
        int subLevel;
        bool reported;
    };
    // Big level 33 still reports and 34 no longer does, which marks the edge of the authored
    // range. The two cases in big level 5 show that sub levels 2 and 3 stay silent inside it.
    for (Case c : {Case{1, 1, true}, Case{33, 1, true}, Case{5, 2, false}, Case{5, 3, false},
                   Case{34, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.bigLevel) + ":" + std::to_string(c.subLevel));
        PlayerPrefs::SetInt("CurrentBigLevel", c.bigLevel);
        GameManager& gm = GM();
        gm.subLevel = c.subLevel;
        // Also clears the start flag left by the case before. Without it the same manager would
        // take the next SubLevelStart for a repeated one and report nothing.
        gm.SetLevelTargetNum(1);
        engine::Analytics::Clear();
        gm.SubLevelStart();
        EXPECT_EQ(CountEvents("levelstart"), 1);
        EXPECT_EQ(CountEvents("bigLevelStart"), c.reported ? 1 : 0);
    }
}

TEST_F(GameManagerRuntimeTest, DifficultyCounterIsCappedForTheCoinRatio) {
    struct Case {
        int counter;
        int point;
        float ratio;
    };
    // The ratios fit 1 plus 0.2 for each point: 5 points give 2 and 15 give 4. A counter of 20 is
    // cut to 15 points, so its ratio stays at 4.
    for (Case c : {Case{0, 0, 1.0f}, Case{5, 5, 2.0f}, Case{15, 15, 4.0f}, Case{20, 15, 4.0f}}) {
        SCOPED_TRACE(c.counter);
        GameManager& gm = GM();
        gm.SetMBigLevelFinishBeforeDie(c.counter);
        gm.SetLevelTargetNum(1);
        gm.SubLevelStart();
        EXPECT_EQ(gm.currentDifficultPoint, c.point);
        EXPECT_FLOAT_EQ(gm.currentCoinRatio, c.ratio);
    }
}

TEST_F(GameManagerRuntimeTest, RebirthCountsAndClearsTheFailure) {
    GameManager& gm = GM();
    Watch();
    gm.SetLevelTargetNum(2);
    gm.SubLevelStart();
    gm.LevelFail();
    // Starts as false so that a handler that is not called fails the check below.
    bool failedDuringEvent = false;
    gm.OnLevelReborn.Add([&] { failedDuringEvent = gm.mIsLevelFail; });
    gm.LevelReborn();
    EXPECT_EQ(counts.reborn, 1);
    EXPECT_TRUE(failedDuringEvent);  // raised before the flags change
    EXPECT_EQ(gm.rebornCount, 1);
    EXPECT_FALSE(gm.mIsLevelFail);
    EXPECT_FALSE(gm.mIsPause);
    EXPECT_FALSE(GameManager::mIsFail);

    // The reborn ball's next release starts the sub level again and reports it once more.
    gm.SubLevelStart();
    // The failure cleared mIsLevelStart, so this start runs in full and drops the rebirth count
    // from 1 to 0.
    EXPECT_EQ(gm.rebornCount, 0);
    EXPECT_EQ(CountEvents("levelstart"), 2);
}

TEST_F(GameManagerRuntimeTest, CannonStatusRaisesItsEvents) {
    GameManager& gm = GM();
    Watch();
    gm.SetBallCannonStatus(true);
    EXPECT_TRUE(gm.mIsCannonBall);
    gm.SetBallCannonStatus(false);
    EXPECT_FALSE(gm.mIsCannonBall);
    EXPECT_EQ(counts.cannonStart, 1);
    EXPECT_EQ(counts.cannonEnd, 1);
}

// ---- Time scale -------------------------------------------------------------------------------

TEST_F(GameManagerRuntimeTest, TimeScalePriorityTable) {
    using P = TimeScalePriority;
    enum class Op { Scale, Normal, AndReturn };
    struct Case {
        const char* name;
        P current;  // set first with TimeScale(0.5, current); None leaves the start state
        Op op;
        P priority;
        float expectScale;
        P expectPriority;
    };
    // The first scale is 0.5 and the tested call asks for 0.25, so the result tells what happened:
    // 0.5 means refused, 0.25 replaced and 1 restored. Item ranks below both Touch and System, and
    // a call of equal rank is accepted.
    const Case cases[] = {
        {"lower refused", P::Touch, Op::Scale, P::Item, 0.5f, P::Touch},
        {"equal replaces", P::Touch, Op::Scale, P::Touch, 0.25f, P::Touch},
        {"higher replaces", P::Item, Op::Scale, P::System, 0.25f, P::System},
        {"any over None", P::None, Op::Scale, P::Item, 0.25f, P::Item},
        {"normal lower refused", P::Touch, Op::Normal, P::Item, 0.5f, P::Touch},
        {"normal equal restores", P::Touch, Op::Normal, P::Touch, 1.f, P::None},
        {"normal higher restores", P::Item, Op::Normal, P::System, 1.f, P::None},
        {"return lower refused", P::System, Op::AndReturn, P::Item, 0.5f, P::System},
        {"return equal replaces", P::Item, Op::AndReturn, P::Item, 0.25f, P::Item},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = GM();
        // Clears what the case before left behind. After "return lower refused" the scale is held
        // at System, and without this reset the next case could not set its own at Item.
        gm.TimeScaleNormal(P::System);
        if (c.current != P::None) gm.TimeScale(0.5f, c.current);
        switch (c.op) {
            case Op::Scale:
                gm.TimeScale(0.25f, c.priority);
                break;
            case Op::Normal:
                gm.TimeScaleNormal(c.priority);
                break;
            case Op::AndReturn:
                // No frame is run afterwards, so the check sees the starting scale before any
                // climb.
                gm.TimeScaleAndReturn(0.25f, 0.5f, c.priority);
                break;
        }
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.expectScale);
        // The physics step shrinks with the scale, for example to 0.02 * 0.25 = 0.005.
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f * c.expectScale);
        EXPECT_EQ(gm.currentTimeScalePriority, c.expectPriority);
    }
}

TEST_F(GameManagerRuntimeTest, TouchSlowMotionIsOnlyRestoredByTouchOrHigher) {
    GameManager& gm = GM();
    gm.TimeScale(0.05f, TimeScalePriority::Touch);
    gm.TimeScaleNormal(TimeScalePriority::Item);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
    gm.TimeScaleNormal(TimeScalePriority::Touch);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(gm.currentTimeScalePriority, TimeScalePriority::None);
    // After the restore any priority may set the scale again.
    gm.TimeScale(0.3f, TimeScalePriority::Item);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
}

// Each frame of 0.1 s adds 0.1 to the scale. Were the climb measured in scaled time, the first
// frame would add just 0.1 * 0.2 and give 0.22 instead of 0.3.
TEST_F(GameManagerRuntimeTest, ReturningScaleClimbsByRealTimeToExactlyOne) {
    GameManager& gm = GM();
    Step();  // the manager runs its frames from here on
    gm.TimeScaleAndReturn(0.2f, 0.5f, TimeScalePriority::Item);
    EXPECT_TRUE(gm.isTimeScaleReturn);
    EXPECT_FLOAT_EQ(gm.timeScaleReturnTime, 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f * 0.2f);

    std::vector<float> scales;
    for (int i = 0; i < 10; ++i) {
        Step(1, 0.1);
        scales.push_back(engine::Time::timeScale());
    }
    const float expected[] = {0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    // Eight frames lead from 0.2 to 1, so scales[7] sits right on the end, where float rounding
    // could leave it a hair short. It goes unchecked, and from scales[8] on the value must be
    // exactly 1.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(scales[i], expected[i], 1e-4) << "frame " << i;
    EXPECT_EQ(scales[8], 1.f);
    EXPECT_EQ(scales[9], 1.f);
    EXPECT_FALSE(gm.isTimeScaleReturn);
    EXPECT_EQ(gm.currentTimeScalePriority, TimeScalePriority::None);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(GameManagerRuntimeTest, SettingTheScaleStopsTheClimb) {
    GameManager& gm = GM();
    Step();
    gm.TimeScaleAndReturn(0.2f, 0.5f, TimeScalePriority::Item);
    Step(2, 0.1);
    // The climb has reached about 0.4 by now. The higher priority takes over and has to end it, or
    // the five frames that follow would lift the scale off 0.
    gm.TimeScale(0, TimeScalePriority::System);
    Step(5, 0.1);
    EXPECT_FALSE(gm.isTimeScaleReturn);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(gm.currentTimeScalePriority, TimeScalePriority::System);
}

// A hold keeps its scale for the given real time, then restores it at its own priority; what
// happens in between decides what the restore finds.
TEST_F(GameManagerRuntimeTest, HeldScaleIsRestoredAfterItsRealTime) {
    using P = TimeScalePriority;
    // What happens 0.3 s into the hold, while 0.2 s of it remain.
    enum class Between { Nothing, Touch, SecondHold };
    struct Case {
        const char* name;
        Between between;  // at 0.3 s
        // Scales expected 0.6 s and 0.9 s after the hold began. They lie on either side of 0.8 s,
        // when a second hold begun at 0.3 s runs out.
        float scaleAt06, scaleAt09;
        P priorityAt09;
    };
    const Case cases[] = {
        {"alone", Between::Nothing, 1.f, 1.f, P::None},
        {"touch takes over", Between::Touch, 0.05f, 0.05f, P::Touch},
        {"second hold restarts it", Between::SecondHold, 0.2f, 1.f, P::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = GM();
        // The touch case ends with the scale held at Touch, which would refuse the next case's
        // hold at Item.
        gm.TimeScaleNormal(P::System);
        Step();
        gm.TimeScaleForRealTime(0.2f, 0.5f, P::Item);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f * 0.2f);
        Step(3, 0.1);
        EXPECT_EQ(engine::Time::timeScale(), 0.2f) << "held, not climbing";
        EXPECT_FALSE(gm.isTimeScaleReturn);
        if (c.between == Between::Touch) gm.TimeScale(0.05f, P::Touch);
        // The new hold replaces the first one's end. If the first still ran out at 0.5 s, the
        // check at 0.6 s would find 1 instead of 0.2.
        if (c.between == Between::SecondHold) gm.TimeScaleForRealTime(0.2f, 0.5f, P::Item);
        Step(3, 0.1);
        // At 0.5 s the lone hold restores the scale at Item priority. After a touch that same
        // restore is refused, since Touch ranks higher.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scaleAt06);
        Step(3, 0.1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scaleAt09);
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f * c.scaleAt09);
        EXPECT_EQ(gm.currentTimeScalePriority, c.priorityAt09);
    }
}

TEST_F(GameManagerRuntimeTest, HoldUnderAHigherPriorityChangesNothingLater) {
    GameManager& gm = GM();
    Step();
    gm.TimeScale(0.05f, TimeScalePriority::Touch);
    gm.TimeScaleForRealTime(0.2f, 0.5f, TimeScalePriority::Item);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
    gm.TimeScaleNormal(TimeScalePriority::Touch);
    gm.TimeScale(0.5f, TimeScalePriority::Item);  // a later slow motion of the same priority
    // Ten frames make 1 s, twice the length of the refused hold. Had it left a timer behind, its
    // restore at Item priority would match the later slow motion and end it early.
    Step(10, 0.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the refused hold restores nothing";
}

// ---- Upgrade tables -----------------------------------------------------------------------------

TEST_F(GameManagerRuntimeTest, UpgradeLevelBeyondTheTablesUsesTheLastRowAndLogsOnce) {
    // The first column is the upgrade level and the third the time it gives. With two rows, levels
    // 7 and 9 lie beyond the end and fall back to row 2.
    tables["LifeTimeTemplate"] = TableText({{"1", "0", "15"}, {"2", "60", "15.5"}});
    tables["SlowTimeTemplate"] = TableText({{"1", "0", "3"}, {"2", "50", "3.5"}});
    GameManager& gm = GM();
    PlayerPrefs::SetInt("CurrentLifeTimePropertyLevel", 7);
    PlayerPrefs::SetInt("CurrentSlowPropertyLevel", 9);
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(gm.GetCurrentLifeTime(), 15.5f);
    EXPECT_FLOAT_EQ(gm.GetCurrentLifeTime(), 15.5f);
    EXPECT_FLOAT_EQ(gm.GetCurrentSlowTime(), 3.5f);
    EXPECT_FLOAT_EQ(gm.GetCurrentSlowTime(), 3.5f);
    // Each getter was asked twice, so a count of 1 shows that the repeated lookup stayed quiet.
    EXPECT_EQ(log.Count("LifeTimeTemplate"), 1);
    EXPECT_EQ(log.Count("SlowTimeTemplate"), 1);
    EXPECT_TRUE(log.Contains("level 7"));
    EXPECT_TRUE(log.Contains("level 9"));

    PlayerPrefs::SetInt("CurrentLifeTimePropertyLevel", 1);
    // A level inside the table gets its own row again, so the fallback above was not remembered.
    EXPECT_FLOAT_EQ(gm.GetCurrentLifeTime(), 15.f);
}

TEST_F(GameManagerRuntimeTest, EmptyUpgradeTablesGiveSafeValues) {
    tables["LifeTimeTemplate"] = "";
    tables["SlowTimeTemplate"] = "";
    GameManager& gm = GM();
    engine::LogCapture log;
    // The countdown is filled from this value, so a fallback of 0 would leave the player no time
    // at all.
    EXPECT_FLOAT_EQ(gm.GetCurrentLifeTime(), 15.f);
    EXPECT_FLOAT_EQ(gm.GetCurrentSlowTime(), 0.f);
    EXPECT_TRUE(log.Contains("LifeTimeTemplate"));
    EXPECT_TRUE(log.Contains("SlowTimeTemplate"));
}

TEST_F(GameManagerRuntimeTest, BackKeyQuitsTheApp) {
    // Called for its side effect: the manager has to exist before the key is queued, as nothing
    // else in this test creates it.
    GM();
    Step();
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step();
    EXPECT_EQ(App().quitCalls, 1);
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    // Releasing the key and running further frames must not ask to quit again.
    Step(3);
    EXPECT_EQ(App().quitCalls, 1);
}

}  // namespace
}  // namespace slingball::test
