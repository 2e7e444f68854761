/*
 * Plays the ObjectTest level frame by frame and checks what its objects do to the coins, the
 * target count, the animators and the ball. SetUp builds the level's Easy variant. A test then
 * finds an object in it, takes baselines from GM(), acts through Hit or a moving test ball, and
 * lets time pass with Frames, Seconds or Until before it compares. Objects that may be destroyed
 * on the way are watched through engine::Ref. The log is captured for the whole test, and TearDown
 * turns asset complaints in it into failures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "level/BreakGround.h"
#include "level/Bullet.h"
#include "level/BulletCannon.h"
#include "level/Coin.h"
#include "level/Delivery.h"
#include "level/LaserCannon.h"
#include "level/MoveBox.h"
#include "level/Prohibit.h"
#include "level/Spike.h"
#include "level/TargetBox.h"
#include "level/TargetRabbit.h"
#include "tests/assets/objects/ObjectWorld.h"

namespace slingball::test {
namespace {

using engine::GameObject;
using engine::Vector2;

// The ObjectTest layout built as the game builds it, with a plain test ball standing in for the
// player's: what the real templates, clips and level data do together.
class ObjectBehaviourTest : public ObjectWorld {
protected:
    // The base opens the game and builds the scene, so it must run before BuildLevel. Easy keeps
    // the targets of group "1" in play, which is why the tests look their targets up there.
    void SetUp() override {
        ObjectWorld::SetUp();
        ASSERT_NE(BuildLevel(DifficultyType::Easy), nullptr);
    }
    // The captured lines have to be read before the capture is released. ADD_FAILURE doesn't
    // return, so one run reports each matching line and still tears the world down.
    void TearDown() override {
        // A missing asset, animation state, track path or parameter is a fault of the assets.
        for (const std::string& line : mCapture->Lines())
            if (line.find("Animator:") != std::string::npos ||
                line.find("Resources:") != std::string::npos ||
                line.find(".prefab.json") != std::string::npos)
                ADD_FAILURE() << line;
        mCapture.reset();
        ObjectWorld::TearDown();
    }

    // Gives null both when the level has no such group and when the group holds no T, so callers
    // assert on the result before using it.
    template <class T>
    T* InGroup(const char* group) {
        GameObject* g = TolvikUtils::FindObjectByName(Level(), group);
        return g ? Find<T>(g) : nullptr;
    }
    // Tolerates a null animator, so that an object without one fails a comparison instead of being
    // dereferenced.
    static std::string State(engine::Animator* a) { return a ? a->GetCurrentStateName() : ""; }
    static bool Sounded(const std::string& key) {
        return SampleSound2D::sSoundKeys().count(key) > 0;
    }

    // Frames until `done` holds, at most `seconds` of real time; whether it came.
    template <class F>
    bool Until(F done, double seconds) {
        // The condition is tested before each frame, so nothing runs if it holds already, and once
        // more at the return. A predicate must therefore stand being called twice in the same
        // frame. The limit counts 60 frames a second: 0.5 allows 30.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }

    // The level's own lines (variant, haptics, unlocks) stay out of the output.
    std::unique_ptr<engine::LogCapture> mCapture = std::make_unique<engine::LogCapture>();
};

TEST_F(ObjectBehaviourTest, TargetBoxPaysAndIsRemovedThroughItsOpeningClip) {
    TargetBox* box = InGroup<TargetBox>("1");
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->lifeNum, 3) << "the level sets three lives";
    // Baselines, since the checks below compare differences: GM() keeps both counters for the
    // whole game, not per box.
    const int coins = GM().GetCurrentCoin();
    const int left = GM().mLeftTargetNum;

    box->Hit("Ball");
    Seconds(0.2);
    box->Hit("Ball");
    EXPECT_EQ(GM().GetCurrentCoin() - coins, 2 + 5) << "hits with 2 and 1 lives left";
    EXPECT_EQ(State(box->mAnimator.Get()), "box@Hit");
    Seconds(0.2);

    box->Hit("Ball");
    EXPECT_EQ(State(box->mAnimator.Get()), "box@Open");
    EXPECT_FALSE(box->collider2d->enabled());
    EXPECT_EQ(GM().mLeftTargetNum, left) << "removed only when the clip ends";
    // The slow phase is over again when the target is reported, so the lowest time scale has to be
    // gathered frame by frame inside the predicate. Reading it after Until would show 1.
    float slowest = 1;
    ASSERT_TRUE(Until(
        [&] {
            slowest = std::min(slowest, engine::Time::timeScale());
            return GM().mLeftTargetNum == left - 1;
        },
        5));
    EXPECT_FLOAT_EQ(slowest, 0.1f) << "SlowDown";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "EndShowCoinAni";
    EXPECT_EQ(GM().GetCurrentCoin() - coins, 2 + 5 + 50) << "StartShowCoinAni";
    // Leaves the flying coins time to land. The bar counts landings, so it trails GM()'s total: 2
    // + 5 + 50 = 57. The wait would also expose a second report of the same target.
    Seconds(3);
    EXPECT_EQ(CoinBar().coins, 57) << "every coin of the bursts reached the bar";
    EXPECT_EQ(GM().mLeftTargetNum, left - 1) << "reported once";
}

TEST_F(ObjectBehaviourTest, RabbitLooksAngryUntilTheStartAndGoesAtTheEndOfItsDieClip) {
    TargetRabbit* rabbit = InGroup<TargetRabbit>("1");
    ASSERT_NE(rabbit, nullptr);
    ASSERT_EQ(rabbit->lifeNum, 2);
    // The reference turns false when the object is destroyed. The raw `rabbit` pointer gives no
    // such sign and must not be used after that point.
    engine::Ref<GameObject> rabbitGo(rabbit->gameObject());
    engine::Animator* emotion = rabbit->mEmotionAnimator.Get();
    GameObject* angry = TolvikUtils::FindObject(rabbit->mEmotionGo.Get(), "angry");
    GameObject* sad = TolvikUtils::FindObject(rabbit->mEmotionGo.Get(), "sad");
    ASSERT_TRUE(emotion && angry && sad);

    // The order matters: the angry face is up after loading has finished, and the start of the
    // level plays the clip that takes it away. The 0.4 s below let that clip finish.
    GM().OnLevelLoadFinish();
    Frames(2);
    EXPECT_TRUE(angry->activeInHierarchy());
    GM().OnLevelStart();
    Frames(1);
    EXPECT_EQ(State(emotion), "emotion@angryOut");
    Seconds(0.4);
    EXPECT_FALSE(angry->activeInHierarchy());

    const int coins = GM().GetCurrentCoin();
    const int left = GM().mLeftTargetNum;
    rabbit->Hit("Ball");
    EXPECT_EQ(State(rabbit->mAnimator.Get()), "target@Hit");
    Seconds(0.2);
    // With two lives the first hit only plays the hit clip; this one takes the last life, so the
    // die clip and the sad face start together. The 3 coins checked below are the sum of both
    // hits.
    rabbit->Hit("Ball");
    EXPECT_EQ(State(rabbit->mAnimator.Get()), "target@Die");
    EXPECT_EQ(State(emotion), "emotion@sadShow");
    Frames(1);
    EXPECT_TRUE(sad->activeInHierarchy());
    EXPECT_EQ(GM().GetCurrentCoin() - coins, 3);
    ASSERT_TRUE(Until([&] { return !rabbitGo; }, 2)) << "the die clip's end destroys the rabbit";
    EXPECT_EQ(GM().mLeftTargetNum, left - 1);
}

TEST_F(ObjectBehaviourTest, SpikeShakesAndSoundsWhenTheBallTouchesIt) {
    Spike* spike = Find<Spike>(Level());
    ASSERT_NE(spike, nullptr);
    // Starts 1.2 units below the spike and rises at 6 units a second, so it arrives within about
    // 0.2 s, well inside the 1 s limit.
    Ball(At(spike) + Vector2(0, -1.2f), {0, 6});
    ASSERT_TRUE(Until([&] { return State(spike->animator.Get()) == "Spike@Shake"; }, 1));
    // The sound is looked up a frame after the state shows, not in the same one.
    Frames(1);
    EXPECT_TRUE(Sounded("Spike")) << "PlaySpikeSound";
    EXPECT_TRUE(Until([&] { return State(spike->animator.Get()) == "Spike@Idle"; }, 1));
}

TEST_F(ObjectBehaviourTest, BreakableGroundHoldsTheBallOverWaterUntilItsClipEnds) {
    // The bridge piece in the upper left; the ball rests on it (slowly, so it stays awake).
    BreakGround* ground = nullptr;
    // Picks the highest piece, and the leftmost among those less than 0.5 apart in height. A piece
    // at y 3.2 doesn't displace one at y 3.0 unless it lies further left, while one at y 4.0 does
    // so at once.
    for (BreakGround* g : Level()->GetComponentsInChildren<BreakGround>())
        if (!ground || At(g).y > At(ground).y + 0.5f ||
            (std::abs(At(g).y - At(ground).y) < 0.5f && At(g).x < At(ground).x))
            ground = g;
    ASSERT_NE(ground, nullptr);
    engine::Ref<GameObject> groundGo(ground->gameObject());
    // Starts 0.2 left of the centre and drifts right at 0.2 units a second. Even after the 2.5 s
    // allowed below it would have moved just 0.5, to 0.3 right of the centre.
    TestBall* ball = Ball(At(ground) + Vector2(-0.2f, 0), {0.2f, 0});

    ASSERT_TRUE(Until([&] { return State(ground->mAnimator.Get()) == "BreakGround@On"; }, 0.5));
    EXPECT_FALSE(ground->isEnable);
    // Waits for whichever comes first, the ground's end or a drowning, so that the next two checks
    // can tell which of them it was.
    ASSERT_TRUE(Until([&] { return !groundGo || ball->drownings > 0; }, 2));
    EXPECT_FALSE(groundGo) << "PlayAni at the end of the clip";
    EXPECT_EQ(ball->drownings, 0) << "covered while the ground stood";
    EXPECT_TRUE(Until([&] { return ball->drownings > 0; }, 0.2)) << "then the water beneath";
}

TEST_F(ObjectBehaviourTest, TurretDestroyedByTheBallPaysAndItsDieClipTakesItOutOfPlay) {
    BulletCannon* turret = Find<BulletCannon>(Level());
    ASSERT_NE(turret, nullptr);
    engine::Ref<GameObject> turretGo(turret->gameObject());
    const int coins = GM().GetCurrentCoin();
    const Vector2 spot = At(turret);
    // A shot from 1.5 units below at 8 units a second, fast enough to arrive well within the 1 s
    // limit.
    TestBall* first = Ball(spot + Vector2(0, -1.5f), {0, 8});

    ASSERT_TRUE(Until([&] { return turret->IsBroken(); }, 1));
    EXPECT_EQ(State(turret->mAnimator.Get()), "CannonTower@Die");
    EXPECT_EQ(GM().GetCurrentCoin() - coins, 3);
    Frames(1);
    EXPECT_TRUE(turretGo->GetComponentsInChildren<Bullet>().empty()) << "its bullets burst";
    // The turret is switched off, not destroyed: turretGo is still dereferenced here, unlike the
    // references that other tests wait on to become empty.
    ASSERT_TRUE(Until([&] { return !turretGo->activeInHierarchy(); }, 1));

    // A ball sent through where it stood passes on.
    engine::DestroyImmediate(first->gameObject());
    // Unhindered, 0.4 s at 8 units a second carry the ball 3.2 units, from 1.5 below the spot to
    // 1.7 above it. A turret that still blocked the way would keep it under the 0.5 mark or turn
    // its velocity round.
    TestBall* second = Ball(spot + Vector2(0, -1.5f), {0, 8});
    Seconds(0.4);
    EXPECT_GT(At(second).y, spot.y + 0.5f);
    EXPECT_GT(second->GetComponent<engine::Rigidbody2D>()->velocity().y, 0);
}

TEST_F(ObjectBehaviourTest, TeleporterPairPassesTheBallAndBothPlayTheirClip) {
    Delivery* entry = Find<Delivery>(Level(), "teleporterA");
    Delivery* exit = Find<Delivery>(Level(), "teleporterB");
    ASSERT_TRUE(entry && exit);
    // The link has to run both ways, so that either end can serve as the entry.
    ASSERT_EQ(entry->deliveryTo.Get(), exit);
    ASSERT_EQ(exit->deliveryTo.Get(), entry);
    TestBall* ball = Ball(At(entry) + Vector2(1.2f, 0), {-5, 0});

    // The test ball records the request as a pair of transforms, where from and where to, so the
    // direction can be checked as well as the fact.
    ASSERT_TRUE(Until([&] { return !ball->transports.empty(); }, 1));
    EXPECT_EQ(ball->transports[0].first, entry->transform());
    EXPECT_EQ(ball->transports[0].second, exit->transform());
    Frames(1);
    EXPECT_EQ(State(entry->mAnimator.Get()), "Delivery@Action");
    EXPECT_EQ(State(exit->mAnimator.Get()), "Delivery@Action");
}

TEST_F(ObjectBehaviourTest, RoutesAndFiringPatternsComeFromTheLevel) {
    // The rabbit of group "1": wait 0.5 s, 2 units right in 1 s, and back, over and over.
    TargetRabbit* rabbit = InGroup<TargetRabbit>("1");
    ASSERT_NE(rabbit, nullptr);
    ASSERT_EQ(rabbit->MovePropertyList.size(), 2u);
    // The barrier: a square of 3 units drawn as a polyline, walked at 4 units a second.
    Prohibit* barrier = Find<Prohibit>(Level());
    ASSERT_NE(barrier, nullptr);
    ASSERT_EQ(barrier->wayPointList.size(), 4u);
    // Adds one for each direct child with this name. Four sides with two dots give the 8 expected.
    int dots = 0;
    for (const auto& child : barrier->gameObject()->children())
        dots += child->name() == "smallPoint";
    EXPECT_EQ(dots, 4 * 2) << "two dots inside each side of three units";

    // Built 0.2 s ago. The barrier's first side takes 0.75 s, then it rests 0.5 s at the corner.
    const float rabbitX = At(rabbit).x;
    // Brings the level to 0.9 s, inside the barrier's rest at the corner from 0.75 s to 1.25 s. A
    // change to BuildLevel's 0.2 s or to the route's times would move this window.
    Seconds(0.7);
    const engine::Vector3 corner = barrier->MoveWallGo->transform()->localPosition();
    EXPECT_NEAR(corner.x, 3, 0.01f);
    EXPECT_NEAR(corner.y, 0, 0.01f);
    // The rabbit set off 0.5 s after the start and has walked its first leg.
    Seconds(0.8);
    // Now 1.7 s after the build: 0.5 s of waiting and 1 s of walking ended at 1.5 s. rabbitX was
    // read at 0.2 s, while the rabbit still waited, so it is the start of the leg.
    EXPECT_NEAR(At(rabbit).x, rabbitX + 2, 0.01f);
    EXPECT_LT(rabbit->transform()->localScale().x, 0) << "it faced right";
    EXPECT_EQ(State(rabbit->mAnimator.Get()), "rabbit@Move");

    // The bullet turret's fans: three bullets a volley, at 5 units a second.
    BulletCannon* turret = Find<BulletCannon>(Level());
    ASSERT_NE(turret, nullptr);
    std::vector<Bullet*> bullets;
    // The predicate refills `bullets` on each call, and no frame passes between its last call and
    // the loop below, so the pointers are still those of live bullets.
    ASSERT_TRUE(Until(
        [&] {
            bullets = turret->gameObject()->GetComponentsInChildren<Bullet>();
            return bullets.size() >= 3;
        },
        4));
    // Compares the length of the velocity, since the bullets of a fan fly in different directions
    // at the same speed.
    for (Bullet* b : bullets)
        EXPECT_NEAR(glm::length(b->GetComponent<engine::Rigidbody2D>()->velocity()), 5, 0.01f);
}

TEST_F(ObjectBehaviourTest, LaserBeamStopsAtABallInItsWayAndAsksItToDie) {
    LaserCannon* laser = Find<LaserCannon>(Level());
    ASSERT_NE(laser, nullptr);
    ASSERT_TRUE(laser->isLaserOn) << "the level's burst starts with the beam on";
    engine::Transform* origin = laser->laserRender->transform();
    // The beam leaves along the renderer's local down. Turning that into world space puts the ball
    // in its path however the turret is rotated.
    const engine::Vector3 down = origin->TransformDirection({0, -1, 0});
    const Vector2 ahead = Vector2(origin->position()) + Vector2(down.x, down.y) * 2.f;
    TestBall* ball = Ball(ahead);
    ASSERT_TRUE(Until([&] { return ball->deaths > 0; }, 0.2));
    // The test ball has a radius of 0.3, so a beam that meets its surface ends about that far from
    // its centre, and 0.35 leaves a little slack. A beam that passed through would end further
    // off.
    EXPECT_LT(glm::length(Vector2(laser->laserPosition) - ahead), 0.35f)
        << "the beam ends at the ball";
}

TEST_F(ObjectBehaviourTest, PushedBoxSinksInTheWater) {
    MoveBox* box = Find<MoveBox>(Level());
    ASSERT_NE(box, nullptr);
    engine::Ref<GameObject> boxGo(box->gameObject());
    // The velocity is set directly in place of a push by the ball.
    box->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -12});
    // The collider goes off first and the object goes later, so the two steps are waited for
    // separately. The second wait allows 0.7 s for the 0.5 s of shrinking.
    ASSERT_TRUE(Until([&] { return !box->boxCollider2D->enabled(); }, 1)) << "it reached the water";
    EXPECT_TRUE(boxGo);
    EXPECT_TRUE(Until([&] { return !boxGo; }, 0.7)) << "shrunk and gone in 0.5 s";
}

TEST_F(ObjectBehaviourTest, CoinCollectedByTheBallFliesToTheBar) {
    Coin* coin = Find<Coin>(Level());
    ASSERT_NE(coin, nullptr);
    engine::Ref<GameObject> coinGo(coin->gameObject());
    const int coins = GM().GetCurrentCoin();
    Ball(At(coin) + Vector2(0, -1.2f), {0, 6});
    ASSERT_TRUE(Until([&] { return !coinGo; }, 1));
    // The coin is paid when it is touched, while the bar goes up when the flying copy lands, hence
    // the separate wait below.
    EXPECT_EQ(GM().GetCurrentCoin() - coins, 1);
    EXPECT_TRUE(Until([&] { return CoinBar().coins == 1; }, 1)) << "one \"coinGot\" landed";
}

}  // namespace
}  // namespace slingball::test
