/*
 * Runs the tween engine on simulated time and checks the values, callbacks and counts that result.
 * A test starts tweens through the DO shortcuts or builds a Sequence, lets time pass with Frames,
 * then reads the target or the variables its callbacks wrote. Frames(n) steps n frames of 1/60 s,
 * and a second argument gives another frame length, so one long frame can pass many events at
 * once. Many callbacks capture locals by reference, so such a tween must not fire once those
 * locals are gone. The active tweens belong to the running engine, and the last two tests check
 * that none carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine::test {
namespace {

using Tweens = TweenTest;

TEST_F(Tweens, SequenceOfIntervalJumpAndCallbackCompletesAtSixTenths) {
    GameObject* coin = GameObject::Create("coin");
    // A negative time stands for "not called yet", which the check one frame before the end relies
    // on.
    float calledAt = -1;
    bool completed = false;
    Sequence seq = Sequence::Create();
    // Laid end to end, the interval covers 0 to 0.1 s and the jump 0.1 to 0.6 s. The callback has
    // no length, so it falls due at 0.6 s, in the same frame that completes the sequence.
    seq.AppendInterval(0.1f)
        .Append(DOJump(coin->transform(), {4, 0, 0}, 1, 1, 0.5f))
        .AppendCallback([&] { calledAt = Time::time(); });
    seq.OnComplete([&] { completed = true; });

    // The jump reads its start when the interval is over, so a move during it counts.
    Frames(3);
    coin->transform()->SetPosition({1, 0, 0});
    Frames(32);  // 35 frames: 0.583 s
    EXPECT_LT(calledAt, 0);
    EXPECT_GT(coin->transform()->position().y, 0);  // in the air
    Frames(1);                                      // 0.6 s
    EXPECT_NEAR(calledAt, 0.6f, 1e-4);
    EXPECT_TRUE(completed);
    EXPECT_EQ(coin->transform()->position(), Vector3(4, 0, 0));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweens, JumpFollowsArcsOverTheStraightLine) {
    GameObject* go = GameObject::Create("ball");
    go->transform()->SetPosition({0, 2, 0});
    // The arguments after the end point are height 3, two jumps and 1 s. Linear easing makes
    // progress equal to elapsed time, so at frame 15 x is 8 * 0.25 = 2 and the line's y is 2 + 4 *
    // 0.25 = 3, with the arc's 3 on top.
    DOJump(go->transform(), {8, 6, 0}, 3, 2, 1).SetEase(Ease::Linear);
    struct Point {
        int frame;
        Vector3 expected;
    };
    // Two arcs of height 3 above the line from (0, 2) to (8, 6): tops at 1/4 and 3/4.
    const Point points[] = {
        {15, {2, 3 + 3, 0}}, {30, {4, 4, 0}}, {45, {6, 5 + 3, 0}}, {60, {8, 6, 0}}};
    int frame = 0;
    for (const Point& p : points) {
        // The table holds frames counted from the start while Frames takes a number of further
        // frames, so only the difference to the last point is run.
        Frames(p.frame - frame);
        frame = p.frame;
        EXPECT_NEAR(go->transform()->position().x, p.expected.x, 1e-3) << "frame " << p.frame;
        EXPECT_NEAR(go->transform()->position().y, p.expected.y, 1e-3) << "frame " << p.frame;
    }
}

TEST_F(Tweens, UnscaledFadeRunsInRealTimeWhileTheGameIsStopped) {
    GameObject* go = GameObject::Create("panel");
    // Two graphics on one object give the fades separate targets, so each alpha shows the progress
    // of one tween alone.
    auto* unscaled = go->AddComponent<FakeGraphic>();
    auto* scaled = go->AddComponent<FakeGraphic>();
    bool unscaledDone = false, scaledDone = false;
    Time::SetTimeScale(0);
    // SetUpdate(true) puts this fade on unscaled time. After 15 frames, 0.25 s of its 0.5 s, alpha
    // is at 0.5 although the time scale is 0.
    DOFade(unscaled, 0, 0.5f).SetUpdate(true).SetEase(Ease::Linear).OnComplete([&] {
        unscaledDone = true;
    });
    DOFade(scaled, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { scaledDone = true; });

    Frames(15);
    EXPECT_NEAR(unscaled->color.a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(scaled->color.a, 1);
    Frames(15);
    EXPECT_TRUE(unscaledDone);
    EXPECT_FLOAT_EQ(unscaled->color.a, 0);
    EXPECT_FALSE(scaledDone);
    EXPECT_FLOAT_EQ(scaled->color.a, 1);

    Time::SetTimeScale(1);
    // These 30 frames are exactly the scaled fade's 0.5 s. It had stood at its start while time
    // was stopped, so it needs the full length now.
    Frames(30);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Tweens, SlowMotionSlowsGameTimeTweens) {
    GameObject* go = GameObject::Create("wall");
    DOLocalMove(go->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0.5f);
    // Sixty frames are 1 s of real time but 0.5 s of game time at this scale, so the wall gets
    // half of its 10 units.
    Frames(60);
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3);
}

TEST_F(Tweens, KillByIdStopsOnlyThatTween) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    std::vector<std::string> completed;
    DOLocalMoveX(a->transform(), 1, 1).SetId("Move123").OnComplete([&] {
        completed.push_back("a");
    });
    DOLocalMoveX(b->transform(), 1, 1).SetId("Move456").OnComplete([&] {
        completed.push_back("b");
    });
    // An id may be an object pointer as well as a string; this one must survive the kills by
    // string below.
    DOLocalMoveX(c->transform(), 1, 1).SetId(c).OnComplete([&] { completed.push_back("c"); });
    Frames(30);
    const float aAtKill = a->transform()->localPosition().x;

    EXPECT_TRUE(TweenManager::IsTweening("Move123"));
    // Kill returns how many tweens it stopped: 1 here, and 0 further down for an id that nobody
    // uses.
    EXPECT_EQ(TweenManager::Kill("Move123"), 1);
    EXPECT_FALSE(TweenManager::IsTweening("Move123"));
    EXPECT_TRUE(TweenManager::IsTweening("Move456"));
    EXPECT_TRUE(TweenManager::IsTweening(c));
    EXPECT_EQ(TweenManager::Kill("nothing"), 0);
    // With the 30 frames before, this makes 61, one more than the 1 s tweens need. The tween on b
    // was created before the one on c, and they complete in that order.
    Frames(31);

    EXPECT_EQ(completed, (std::vector<std::string>{"b", "c"}));
    // A plain kill leaves the target at the value it had reached; it neither goes back to the
    // start nor on to the end.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, aAtKill);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 1);
}

TEST_F(Tweens, KillByObjectFindsIdsAndTargets) {
    GameObject* go = GameObject::Create("panel");
    auto* group = go->AddComponent<FakeGraphic>();
    int done = 0;
    DOFade(group, 0, 1).OnComplete([&] { ++done; });                                      // target
    DOLocalMove(go->transform(), {1, 1, 0}, 1).SetId(group).OnComplete([&] { ++done; });  // id
    DOScale(go->transform(), 2, 1).OnComplete([&] { ++done; });                           // neither
    Frames(10);
    // An object given to Kill matches a tween by its target or by its id, so the fade and the move
    // both go, and the scale, which has the transform as target, stays.
    EXPECT_EQ(TweenManager::Kill(group), 2);
    // KillTarget compares targets only. The move also acted on this transform but was killed just
    // above, so only the scale is counted.
    EXPECT_EQ(TweenManager::KillTarget(go->transform()), 1);
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEndAndCompletes) {
    GameObject* go = GameObject::Create("go");
    std::vector<std::string> calls;
    Sequence seq = Sequence::Create();
    seq.Append(DOLocalMoveX(go->transform(), 5, 1))
        .AppendCallback([&] { calls.push_back("after move"); })
        .AppendInterval(1)
        .AppendCallback([&] { calls.push_back("last"); })
        .SetId("seq")
        .OnComplete([&] { calls.push_back("complete"); });
    Frames(6);
    // Only 0.1 s of the 2 s sequence has run. Passing true finishes it on the spot: the move lands
    // on 5, the callbacks still waiting fire in order, and OnComplete comes last.
    EXPECT_EQ(TweenManager::Kill("seq", true), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"after move", "last", "complete"}));
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 5);
}

TEST_F(Tweens, KilledSequenceCallsNothingMore) {
    GameObject* go = GameObject::Create("go");
    std::vector<std::string> calls;
    Sequence seq = Sequence::Create();
    seq.AppendCallback([&] { calls.push_back("first"); })
        .Append(DOLocalMoveX(go->transform(), 5, 1).OnComplete([&] { calls.push_back("move"); }))
        .AppendCallback([&] { calls.push_back("second"); })
        .OnComplete([&] { calls.push_back("complete"); });
    Frames(30);
    // At 0.5 s the first callback has fired and the move is half-way. Killing the sequence takes
    // the move with it, so the move's own OnComplete stays silent too.
    seq.Kill();
    EXPECT_FALSE(seq.IsActive());
    Frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(Tweens, SequenceCallbacksFireInTimeOrderWhenOneFramePassesThemAll) {
    GameObject* go = GameObject::Create("go");
    std::vector<std::string> calls;
    Sequence seq = Sequence::Create();
    // Added out of time order on purpose. Where two events share a time, as the move's start and b
    // do at 0.1 s, the one added first fires first.
    seq.InsertCallback(0.2f, [&] { calls.push_back("c@0.2"); })
        .InsertCallback(0.05f, [&] { calls.push_back("a@0.05"); })
        .Insert(0.1f, DOLocalMoveX(go->transform(), 1, 0.05f)
                          .OnStart([&] { calls.push_back("move starts@0.1"); })
                          .OnComplete([&] { calls.push_back("move ends@0.15"); }))
        .InsertCallback(0.1f, [&] { calls.push_back("b@0.1"); })
        .OnComplete([&] { calls.push_back("complete"); });
    // One frame of 0.3 s passes the whole 0.2 s sequence, so the order below comes from the
    // events' places and not from separate frames.
    Frames(1, 0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@0.05", "move starts@0.1", "b@0.1",
                                               "move ends@0.15", "c@0.2", "complete"}));
}

// More callbacks than the step keeps room for on the stack: one frame still fires every one
// in time order, whatever order they were added in.
TEST_F(Tweens, ALongSequenceFiresEveryCallbackInTimeOrderInOneFrame) {
    constexpr int kCallbacks = 80;
    std::vector<int> calls;
    Sequence seq = Sequence::Create();
    // Counting down adds the latest callback first: i = 79 sits at 0.080 s and i = 0 at 0.001 s.
    // Firing in time order therefore yields 0, 1, 2 and so on.
    for (int i = kCallbacks - 1; i >= 0; --i)
        seq.InsertCallback(0.001f * static_cast<float>(i + 1), [&calls, i] { calls.push_back(i); });
    Frames(1, 0.2);
    // The size must be asserted, not just expected, because the loop below indexes the vector up
    // to this count.
    ASSERT_EQ(calls.size(), static_cast<size_t>(kCallbacks));
    for (int i = 0; i < kCallbacks; ++i) EXPECT_EQ(calls[i], i);
}

// A callback that kills its own sequence runs to its end (it is called in place, and its
// sequence keeps it until the step is over), and nothing after it fires.
TEST_F(Tweens, ACallbackMayKillItsOwnSequence) {
    std::vector<std::string> calls;
    std::string captured = "a capture too big for std::function's inline room";
    Sequence seq = Sequence::Create();
    seq.InsertCallback(0.1f,
                       [&calls, &seq, captured] {
                           // The kill comes before the captures are used: if it destroyed the
                           // running callback, the next line would read a dead string. The long
                           // text makes std::function keep the closure on the heap, where such a
                           // read would show.
                           seq.Kill();
                           calls.push_back(captured);
                       })
        .InsertCallback(0.2f, [&] { calls.push_back("later"); })
        .OnComplete([&] { calls.push_back("complete"); });
    // The frame reaches past 0.2 s, so the later callback is already due in the same step when the
    // kill happens and still has to be skipped.
    Frames(1, 0.5);
    Frames(30);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(calls, std::vector<std::string>{captured});
}

TEST_F(Tweens, SequencePlacesAppendJoinInsertAndPrepend) {
    std::vector<std::pair<std::string, float>> starts;
    // Makes a tween that moves nothing and only logs its name and the time at which it starts. The
    // name is kept as a pointer, which is fine for the string literals passed here.
    auto piece = [&](const char* name, float duration) {
        return DOTo([] { return 0.f; }, [](float) {}, 1, duration).OnStart([&starts, name] {
            starts.emplace_back(name, Time::time());
        });
    };
    Sequence seq = Sequence::Create();
    // A and B both start at 0, and B sets the end at 0.4. C is appended there and ends at 0.5.
    // Prepending D moves all of them 0.1 s later, giving A and B at 0.1, C at 0.5 and a length of
    // 0.6. The callback is inserted after that shift, so it stays at 0, behind D.
    seq.Append(piece("A", 0.2f))
        .Join(piece("B", 0.4f))
        .Append(piece("C", 0.1f))
        .Prepend(piece("D", 0.1f))
        .InsertCallback(0, [&] { starts.emplace_back("callback", Time::time()); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.6f);
    Frames(14, 0.05);
    ASSERT_EQ(starts.size(), 5u);
    const std::pair<const char*, float> expected[] = {
        {"D", 0.05f}, {"callback", 0.05f}, {"A", 0.1f}, {"B", 0.1f}, {"C", 0.5f}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(starts[i].first, expected[i].first);
        // Each starts in the first frame that reaches its place.
        EXPECT_NEAR(starts[i].second, expected[i].second, 0.051f) << expected[i].first;
        // The two checks together allow a start up to one 0.05 s frame late but never early, apart
        // from rounding.
        EXPECT_GE(starts[i].second + 1e-4f, expected[i].second) << expected[i].first;
    }
}

TEST_F(Tweens, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        float at1_25;
        float at1_5;
        float atEnd;
    };
    // Each row gives the value at 1.25 s, 1.5 s and the end of two 1 s loops from 0 to 1. A
    // quarter into the second loop, Restart is at 0.25, Yoyo runs back from 1 and is at 0.75, and
    // Incremental goes on from 1 to 1.25.
    const Case cases[] = {{LoopType::Restart, 0.25f, 0.5f, 1},
                          {LoopType::Yoyo, 0.75f, 0.5f, 0},
                          {LoopType::Incremental, 1.25f, 1.5f, 2}};
    for (const Case& c : cases) {
        // The tween writes to these through references, so it must be over before the loop body
        // ends. The 5 + 1 + 2 frames of 0.25 s add up to the 2 s of both loops.
        float value = -1;
        int steps = 0;
        bool done = false;
        DOTo([] { return 0.f; }, [&](float v) { value = v; }, 1, 1)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { done = true; });
        Frames(5, 0.25);
        EXPECT_NEAR(value, c.at1_25, 1e-4) << static_cast<int>(c.type);
        Frames(1, 0.25);
        EXPECT_NEAR(value, c.at1_5, 1e-4) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 1);
        Frames(2, 0.25);
        EXPECT_NEAR(value, c.atEnd, 1e-4) << static_cast<int>(c.type);
        EXPECT_TRUE(done);
        // The last loop counts as a step as well, so OnStepComplete has fired once per loop when
        // OnComplete is reached.
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(Tweens, EndlessSequenceRepeatsItsCallbacksUntilKilled) {
    int shots = 0;
    Sequence seq = Sequence::Create();
    // A loop count of -1 repeats without end, so only the kill by id stops it. The 0.5 s run
    // afterwards would otherwise bring five more shots.
    seq.AppendCallback([&] { ++shots; }).AppendInterval(0.1f).SetLoops(-1).SetId("FireBullet7");
    Frames(21, 0.05);  // 1.05 s: shots at 0, 0.1, ..., 1.0
    EXPECT_EQ(shots, 11);
    TweenManager::Kill("FireBullet7");
    Frames(10, 0.05);
    EXPECT_EQ(shots, 11);
}

// A leg of no length (a move of 0 s in level data) still lands on its end value, alone, after an
// interval, before another leg, after a delay and with loops, and completes once.
TEST_F(Tweens, ZeroLengthTweensReachTheirEndValue) {
    struct Case {
        const char* name;
        // Builds the case's tween on the given transform and returns a handle to it. The
        // completion callback keeps a reference to the caller's counter, which must outlive the
        // tween.
        std::function<Tween(Transform*, int& completions)> start;
        double seconds;  // run this long, then check
        Vector3 expected;
        bool over = true;  // completed by then
    };
    const Case cases[] = {
        {"alone",
         [](Transform* t, int& n) {
             return DOMove(t, {3, 4, 0}, 0).OnComplete([&n] { ++n; });
         },
         1.0 / 60,
         {3, 4, 0}},
        {"relative, after a delay",
         [](Transform* t, int& n) {
             // The walker starts at x = 1, so a relative 2 gives 3. The 0.3 s run goes just past
             // the 0.25 s delay.
             return DOLocalMove(t, {2, 0, 0}, 0).SetRelative().SetDelay(0.25f).OnComplete([&n] {
                 ++n;
             });
         },
         0.3,
         {3, 0, 0}},
        {"with three restarting loops",
         [](Transform* t, int& n) {
             // Three loops of no length still last 0 s in total, and OnComplete must come once,
             // not once per loop.
             return DOMove(t, {5, 0, 0}, 0).SetLoops(3).OnComplete([&n] { ++n; });
         },
         1.0 / 60,
         {5, 0, 0}},
        {"in a sequence after an interval",
         [](Transform* t, int& n) {
             Sequence seq = Sequence::Create();
             seq.AppendInterval(0.5f).Append(
                 DOLocalMove(t, {0, 2, 0}, 0).SetRelative().SetEase(Ease::Linear));
             seq.OnComplete([&n] { ++n; });
             return seq;
         },
         0.55,
         {1, 2, 0}},
        {"in a sequence before a timed leg",
         [](Transform* t, int& n) {
             Sequence seq = Sequence::Create();
             // The first leg lifts y to 2 at time 0. The timed leg reads its start after that, and
             // at 0.5 s it has added half of its 4 to x = 1, which gives (3, 2) with the sequence
             // still running.
             seq.Append(DOLocalMove(t, {0, 2, 0}, 0).SetRelative())
                 .Append(DOLocalMove(t, {4, 0, 0}, 1).SetRelative().SetEase(Ease::Linear));
             seq.OnComplete([&n] { ++n; });
             return seq;
         },
         0.5,
         {3, 2, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("walker");
        go->transform()->SetPosition({1, 0, 0});
        int completions = 0;
        Tween tween = c.start(go->transform(), completions);
        // Rounds the time up to whole frames: 0.5 s gives 30. The small subtraction keeps a
        // product that lands a hair above a whole number from costing an extra frame.
        Frames(static_cast<int>(std::ceil(c.seconds * 60 - 1e-6)));
        const Vector3 at = go->transform()->position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_EQ(completions, c.over ? 1 : 0);
        EXPECT_EQ(tween.IsActive(), !c.over);
        // Destroying the walker ends the tween of the case that is not over yet, before the
        // counter it refers to goes out of scope. The extra frame lets the destruction take
        // effect.
        Destroy(go);
        Frames(1);
    }
}

TEST_F(Tweens, DelayWaitsAndTheStartIsReadAfterIt) {
    GameObject* go = GameObject::Create("go");
    DOLocalMoveX(go->transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    // Nine frames are 0.45 s, still inside the delay, so the move to 4 comes before the start is
    // read. A start read at creation would give 5 at the end instead of 7.
    Frames(9, 0.05);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
    go->transform()->SetLocalPosition({4, 0, 0});
    Frames(11, 0.05);  // 1.0 s: half-way from 4 to 10
    EXPECT_NEAR(go->transform()->localPosition().x, 7, 1e-3);
}

TEST_F(Tweens, RelativeAndShortestRotations) {
    GameObject* tower = GameObject::Create("CannonTower");
    tower->transform()->SetLocalEulerAngles({0, 0, 350});
    // The default mode takes the shorter way, 20 degrees up from 350 to 370, so half-way is 360.
    // The long way down would pass 180.
    DOLocalRotate(tower->transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    Frames(30);
    const float z = tower->transform()->localEulerAngles().z;
    // Angles wrap, so a value at 0 may be read back as slightly above 0 or slightly below 360.
    EXPECT_TRUE(z < 1e-2f || z > 360 - 1e-2f) << z;  // through 0, not through 180
    Frames(30);
    EXPECT_NEAR(tower->transform()->localEulerAngles().z, 10, 1e-3);

    // Added to the present angle, more than a half turn the long way if asked.
    DOLocalRotate(tower->transform(), {0, 0, 270}, 1, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(tower->transform()->localEulerAngles().z, 145, 1e-2);
    Frames(30);
    EXPECT_NEAR(tower->transform()->localEulerAngles().z, 280, 1e-2);
}

TEST_F(Tweens, RelativeMoveAddsToThePresentPosition) {
    GameObject* go = GameObject::Create("rabbit");
    go->transform()->SetLocalPosition({3, 1, 0});
    DOLocalMove(go->transform(), {2, -1, 0}, 0.5f).SetRelative();
    Frames(30);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 0, 0));
}

TEST_F(Tweens, DefaultEaseIsOutQuadAndEasesApplyByName) {
    float plain = 0, back = 0;
    DOTo([] { return 0.f; }, [&](float v) { plain = v; }, 10, 1);
    DOTo([] { return 0.f; }, [&](float v) { back = v; }, 10, 1).SetEase("OutBack");
    Frames(30);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, hence 7.5 of 10. OutBack overshoots, so it is
    // already above 10 here and must come back to exactly 10 at the end.
    EXPECT_NEAR(plain, 7.5f, 1e-3);
    EXPECT_NEAR(back, 10.87698f, 1e-3);
    Frames(30);
    EXPECT_FLOAT_EQ(back, 10);
}

TEST_F(Tweens, DestroyedTargetEndsTheTweenSilently) {
    GameObject* go = GameObject::Create("missile");
    GameObject* other = GameObject::Create("other");
    bool moveDone = false;
    std::vector<std::string> calls;
    DOMove(go->transform(), {5, 0, 0}, 1).OnComplete([&] { moveDone = true; });
    Sequence seq = Sequence::Create();
    // The destroyed object is the target of a tween inside this sequence. The whole sequence ends
    // with it, so neither the following callback nor OnComplete may fire.
    seq.Append(DOMove(go->transform(), {0, 5, 0}, 0.5f))
        .AppendCallback([&] { calls.push_back("after"); })
        .OnComplete([&] { calls.push_back("complete"); });
    Tween survivor = DOMove(other->transform(), {1, 0, 0}, 1);
    Frames(10);
    Destroy(go);
    Frames(60);
    EXPECT_FALSE(moveDone);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(survivor.IsComplete());
}

TEST_F(Tweens, TweensRunAfterUpdate) {
    struct Reader : Component {
        std::vector<float> seen;
        // Records the position as Update sees it, before the tweens of the same frame move it.
        // Frame 1 therefore logs 0 and frame 2 logs 1/60, while the transform ends at 2/60.
        void Update() override { seen.push_back(transform()->localPosition().x); }
    };
    GameObject* go = GameObject::Create("go");
    auto* reader = go->AddComponent<Reader>();
    int updates = 0;
    DOLocalMoveX(go->transform(), 1, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Frames(2);
    EXPECT_EQ(updates, 2);
    ASSERT_EQ(reader->seen.size(), 2u);
    EXPECT_FLOAT_EQ(reader->seen[0], 0);  // the tween moves only after Update
    EXPECT_NEAR(reader->seen[1], 1.f / 60, 1e-5);
    EXPECT_NEAR(go->transform()->localPosition().x, 2.f / 60, 1e-5);
}

TEST_F(Tweens, DelayedCallAndItsId) {
    int called = 0;
    DelayedCall(0.5f, [&] { ++called; }).SetId("123");
    // The last argument, true, makes this call run on unscaled time. Adding 10 here and 1 above
    // shows in the single counter which of the two has fired.
    DelayedCall(
        0.5f, [&] { called += 10; }, true);
    Time::SetTimeScale(0);
    Frames(31);
    EXPECT_EQ(called, 10);
    EXPECT_TRUE(TweenManager::IsTweening("123"));
    TweenManager::Kill("123");
    Time::SetTimeScale(1);
    Frames(31);
    EXPECT_EQ(called, 10);
}

TEST_F(Tweens, HandlesOutliveTheirTweens) {
    GameObject* go = GameObject::Create("go");
    Tween t = DOScale(go->transform(), 2, 0.1f);
    // Both handles refer to the same tween, so its completion shows through either of them.
    Tween copy = t;
    Frames(10);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(copy.IsActive());
    copy.SetEase(Ease::InBack).Kill();  // harmless on a finished tween
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    // A handle with no tween behind it accepts the same chained calls and does nothing.
    Tween empty;
    empty.SetLoops(3).OnComplete([] {}).Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(Tweens, ACallbackHoldingItsOwnHandleLeavesNothingBehind) {
    GameObject* go = GameObject::Create("go");
    std::weak_ptr<detail::TweenCore> weak;
    int done = 0;
    {
        Tween t = DOScale(go->transform(), 2, 0.1f);
        weak = t.Core();
        // The tween stores the callback and the callback holds a handle to that tween, so
        // finishing has to break the ring. Adding 1 or 100 tells whether the tween already counts
        // as complete when its callback runs.
        t.OnComplete([t, &done] { done += t.IsComplete() ? 1 : 100; });
    }
    Frames(10);
    EXPECT_EQ(done, 1);
    // The block above has dropped the local handle, so an expired pointer means nothing else still
    // holds the tween.
    EXPECT_TRUE(weak.expired());
}

TEST_F(Tweens, MisuseIsReportedAndHarmless) {
    LogCapture capture;
    Tween none = DOMove(nullptr, {1, 1, 1}, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(capture.Contains("DOMove: no target"));

    GameObject* go = GameObject::Create("go");
    // An unknown ease name is reported, but the tween stays usable.
    Tween inner = DOLocalMoveX(go->transform(), 1, 1).SetEase("Wobbly");
    EXPECT_TRUE(capture.Contains("unknown ease 'Wobbly'"));
    Sequence seq = Sequence::Create();
    seq.Append(inner);
    inner.Kill();
    EXPECT_TRUE(capture.Contains("controlled by its sequence"));
    Sequence other = Sequence::Create();
    other.Append(inner);
    EXPECT_TRUE(capture.Contains("in another sequence"));
    inner.SetDelay(2);
    EXPECT_TRUE(capture.Contains("before the tween goes into its sequence"));
    seq.Append(seq);
    EXPECT_TRUE(capture.Contains("Sequence::Append"));
    // None of the refused calls may have had an effect. Had the kill or the 2 s delay been taken,
    // x would not be 1 after 61 frames.
    Frames(61);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Tweens, ColorAndGenericValueTweens) {
    GameObject* go = GameObject::Create("sprite");
    auto* g = go->AddComponent<FakeGraphic>();
    g->color = {0, 0, 0, 1};
    DOColor(g, {1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);
    Vector2 v{0, 0};
    DOTo([&] { return v; }, [&](const Vector2& x) { v = x; }, Vector2(4, -2), 1)
        .SetEase(Ease::Linear)
        .SetTarget(go);
    Frames(30);
    EXPECT_NEAR(g->color.r, 0.5f, 1e-3);
    EXPECT_NEAR(g->color.g, 0.25f, 1e-3);
    EXPECT_NEAR(g->color.a, 0.5f, 1e-3);
    EXPECT_NEAR(v.x, 2, 1e-3);
    EXPECT_NEAR(v.y, -1, 1e-3);
    Destroy(go);
    Frames(30);
    // Running on would bring v.x to 4. The tolerance of 0.1 leaves room for one more frame's step,
    // 4/60 or about 0.067, but not for two.
    EXPECT_NEAR(v.x, 2, 0.1);  // its target went, so it stopped
}

TEST_F(Tweens, AnchoredMovesAndSizes) {
    const ComponentType* rectType = ComponentRegistry::Find("RectTransform");
    ASSERT_NE(rectType, nullptr);
    GameObject* go = GameObject::Create("progress", *rectType);
    // The cast holds because the object was created with the RectTransform type, which takes the
    // place of the plain transform.
    auto* rect = static_cast<RectTransform*>(go->transform());
    rect->SetAnchoredPosition({10, 20});
    DOAnchorPosX(rect, -50, 0.5f);
    // The x and y tweens share one anchored position, and each must write only its own axis. At
    // frame 30 x has arrived while y, still at the end of its delay, has kept 20.
    DOAnchorPosY(rect, 80, 0.5f).SetDelay(0.5f);
    DOSizeDelta(rect, {200, 40}, 0.5f);
    Frames(30);
    EXPECT_NEAR(rect->anchoredPosition().x, -50, 1e-3);
    EXPECT_NEAR(rect->anchoredPosition().y, 20, 1e-3);
    EXPECT_NEAR(rect->sizeDelta().x, 200, 1e-3);
    EXPECT_NEAR(rect->sizeDelta().y, 40, 1e-3);
    Frames(31);
    EXPECT_NEAR(rect->anchoredPosition().y, 80, 1e-3);
    DOAnchorPos(rect, {0, 0}, 0.25f);
    Frames(16);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 0));
}

TEST_F(Tweens, TweensGoWithTheirEngine) {
    // Left running on purpose with a length of 10 s, so that the next test has something that
    // could leak into it.
    DOTo([] { return 0.f; }, [](float) {}, 1, 10);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

TEST_F(Tweens, ANewEngineStartsWithoutTweens) {
    // By default the tests of a suite run in the order they are defined, so this one follows the
    // test that left a tween active.
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::test
