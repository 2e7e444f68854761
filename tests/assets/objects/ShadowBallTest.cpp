/*
 * Launches ball clones in a built level and checks how they fly, hit, die, ride a cannon, take a
 * skin's values and appear in the state dump. Clone puts them under one shared parent, then Launch
 * or a direct call such as Die drives them. Results are read from the clone's fields and rigid
 * body and from the GameManager, which the clones share with the rest of the level. Where the
 * moment of contact is not fixed, Until steps frame by frame up to a limit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ball/AimLine.h"
#include "ball/BallControl.h"
#include "ball/BallStateDump.h"
#include "ball/ShadowBallControl.h"
#include "core/TolvikUtils.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/LevelBuild.h"
#include "level/Cannon.h"
#include "level/Spike.h"
#include "level/Target.h"
#include "skills/SkillManager.h"
#include "tests/assets/objects/ObjectWorld.h"

namespace slingball::test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

// Shadow twins from their shipped template in the ObjectTest layout, steered through the calls
// the rocker makes.
class ShadowBallTest : public ObjectWorld {
protected:
    void SetUp() override {
        ObjectWorld::SetUp();
        ASSERT_NE(BuildLevel(DifficultyType::Easy), nullptr);
        mShadows = GameObject::Create("shadowParentGo");
        mShadows->transform()->SetParent(Level()->transform(), false);
    }

    ShadowBallControl* Clone(Vector2 at) {
        GameObject* go =
            TolvikUtils::InstantiateTemplate(ShadowBallControl::kTemplate, {at.x, at.y, 0},
                                             engine::Quaternion(1, 0, 0, 0), mShadows->transform());
        return go ? go->GetComponent<ShadowBallControl>() : nullptr;
    }
    // One drag along `direction` and the release, as the rocker reports them.
    static void Launch(ShadowBallControl& clone, Vector2 direction) {
        // The rocker's turn is 90 minus the heading: {0, 1} has heading 90 and gives turn 0, {1,
        // 0} has heading 0 and gives turn 90.
        float heading = std::atan2(direction.y, direction.x) * engine::kRad2Deg;
        clone.OnMoveStart();
        clone.OnMoveInfo(engine::QuaternionFromZ(90 - heading), 1);
        clone.HandleMoveEnd();
    }
    static Vector2 Velocity(ShadowBallControl* clone) { return clone->ballRigid->velocity(); }

    template <class F>
    bool Until(F done, double seconds) {
        // The condition is tested before each frame and once more after the last, so it may run
        // twice on the same state and must not change anything. A limit of 1 s allows 60 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }

    Ref<GameObject> mShadows;
};

TEST_F(ShadowBallTest, OneReleaseLaunchesEveryCloneAlongTheAimAtItsOwnSpeed) {
    ShadowBallControl* slow = Clone({-60, 0});
    ShadowBallControl* fast = Clone({-60, 10});
    ASSERT_TRUE(slow && fast);
    Frames(1);
    // With different speeds, a launch that used one common value would fail one of the two
    // velocity checks.
    fast->normalSpeed = 2 * slow->normalSpeed;
    // Unit length, about (0.447, 0.894), so that multiplying by a speed gives the full expected
    // velocity.
    const Vector2 aim = glm::normalize(Vector2(1, 2));
    Launch(*slow, aim);
    Launch(*fast, aim);
    EXPECT_NEAR(glm::distance(Velocity(slow), aim * slow->normalSpeed), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(Velocity(fast), aim * fast->normalSpeed), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(AimLine::AimDirection(SkillManager::Instance()->AimToAngle), aim), 0,
                1e-4f)
        << "the clone's aim is the skills' aim too";
}

TEST_F(ShadowBallTest, CloneDownsATargetAndDiesOnASpikeWhileTheLevelGoesOn) {
    GameObject* group = TolvikUtils::FindObjectByName(Level(), "1");
    Target* target = group ? Find<Target>(group) : nullptr;
    Spike* spike = Find<Spike>(Level());
    ASSERT_TRUE(target && spike);
    const int lives = target->lifeNum;
    // Both clones start straight below their object, so the same upward launch brings each one to
    // its own contact.
    ShadowBallControl* hitter = Clone(At(target) + Vector2(0, -1.5f));
    ShadowBallControl* victim = Clone(At(spike) + Vector2(0, -1.2f));
    Frames(1);
    Launch(*hitter, {0, 1});
    Launch(*victim, {0, 1});

    ASSERT_TRUE(Until([&] { return target->lifeNum < lives; }, 1));
    EXPECT_EQ(GM().mLastHitBoxTag, "Ball");
    ASSERT_TRUE(Until([&] { return victim->isDie; }, 1));
    EXPECT_TRUE(victim->isTouchThorn);
    EXPECT_FALSE(victim->ballRigid->simulated()) << "out of play where it died";
    EXPECT_FALSE(GameManager::mIsFail) << "a clone's death fails nothing";
    EXPECT_FALSE(GM().isThornKill);
    EXPECT_FALSE(hitter->isDie);

    // Nothing revives it: a later release leaves it where it is.
    Launch(*victim, {1, 0});
    Frames(2);
    EXPECT_NEAR(glm::length(Velocity(victim)), 0, 1e-4f);
}

TEST_F(ShadowBallTest, CloneRidesACannonOutAt45AndMakesTargetsPassThroughForEveryone) {
    Cannon* cannon = Find<Cannon>(Level());
    ASSERT_NE(cannon, nullptr);
    ShadowBallControl* clone = Clone(At(cannon) + Vector2(0, -1.2f));
    Frames(1);
    Launch(*clone, {0, 1});
    ASSERT_TRUE(Until([&] { return clone->isInCannon; }, 1));
    bool passThrough = false;
    // Subscribed only once the clone sits in the cannon, so the flag can be set only by an event
    // raised from then on.
    GM().OnBallCannonStart.AddFor(*clone, [&] { passThrough = true; });
    // The limit is 42 frames, 12 more than the 30 of the hold.
    ASSERT_TRUE(Until([&] { return !clone->isInCannon; }, 0.7)) << "held 0.5 s";
    EXPECT_NEAR(glm::length(Velocity(clone)), 45, 0.5f);
    EXPECT_TRUE(passThrough);
}

TEST_F(ShadowBallTest, CountdownBarShowsTheShareOfTheReferenceTimeLeft) {
    ShadowBallControl* clone = Clone({-60, 0});
    ASSERT_NE(clone, nullptr);
    // 15 s left gives a full scale of 1, 7.5 s gives 0.5.
    for (float left : {15.0f, 7.5f}) {
        GM().mCurrentLeftTime = left;
        clone->UpdateLeadLine();
        EXPECT_FLOAT_EQ(clone->mLeadLineGo->transform()->localScale().y, left / 15.0f) << left;
    }
}

TEST_F(ShadowBallTest, HazardsEndOnlyTheCloneAndNotOnceTheTargetsAreDown) {
    ShadowBallControl* frozen = Clone({-60, 0});
    ShadowBallControl* late = Clone({-60, 10});
    Frames(1);
    frozen->PrepareIce();
    Frames(120);
    EXPECT_TRUE(frozen->ballRigid->simulated()) << "a clone never freezes";
    EXPECT_FALSE(frozen->isDie);

    // Set only after the frozen clone's checks, because from here on neither water nor a direct
    // Die may end a clone.
    GM().SetLevelTargetNum(0);
    late->DropInWater();
    late->Die();
    EXPECT_FALSE(late->isDie) << "no death once every target is down";
}

TEST_F(ShadowBallTest, ASkinChangeDuringTheLevelGivesTheClonesItsSpeedAndDrag) {
    ShadowBallControl* clone = Clone({-60, 0});
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->normalSpeed, 10.0f) << "ball1";
    // No frame runs before the checks, so the clone must take the new values inside this call.
    GM().SetCurrentBallNo(2);  // raises OnItemChange
    EXPECT_FLOAT_EQ(clone->normalSpeed, 10.5f);
    EXPECT_FLOAT_EQ(clone->ballRigid->drag(), 0.55f);
}

TEST_F(ShadowBallTest, TheDumpListsTheClonesWithPositionAndLife) {
    BallControl* ball = LevelBuild::SpawnRealBall(Level());
    ASSERT_NE(ball, nullptr);
    ShadowBallControl* alive = Clone({-60, 0});
    ShadowBallControl* dead = Clone({-60, 10});
    alive->gameObject()->SetName("shadowball1");
    dead->gameObject()->SetName("shadowball2");
    Frames(1);
    dead->Die();
    // Copied into a value of its own, so the checks do not depend on how long the dump's result
    // lives. The dead clone must still be listed, only marked as not alive.
    nlohmann::json shadows = BallStateDump::ToJson(*ball)["shadowBalls"];
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ(shadows[0]["name"], "shadowball1");
    EXPECT_EQ(shadows[0]["alive"], true);
    EXPECT_NEAR(shadows[0]["position"][0].get<float>(), -60, 1e-3f);
    EXPECT_EQ(shadows[1]["alive"], false);
}

}  // namespace
}  // namespace slingball::test
