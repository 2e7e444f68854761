// The skills' objects at work in a built level, from real aims and releases of the ball: the
// sandbox's "ObjectTest" layout, the run owning the skills of the case.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "level/BreakBox.h"
#include "level/Target.h"
#include "skills/effects/DropBoxObject.h"
#include "skills/effects/MissileObject.h"
#include "skills/effects/ShockWaveObject.h"
#include "skills/follow/AimFollowers.h"
#include "tests/follow/FollowerFixture.h"

namespace slingball::test {
namespace {

using engine::Vector2;

class SkillObjectsInPlayTest : public FollowerFixture {
protected:
    // The level runs from the first launch on (until then it holds every contact).
    void StartLevel() {
        Shoot({0, -1});
        Step();
    }
    // Puts the ball at `at`, still, with its followers around it.
    void Place(Vector2 at) {
        Body().SetVelocity({0, 0});
        Body().SetPosition(at);
        ball->transform()->SetPosition({at.x, at.y, 0});
        Step();
    }
    // The level's standing targets, left to right, each with one life left: one hit downs it.
    std::vector<Target*> Targets() {
        std::vector<Target*> found;
        for (Target* t : Level()->GetComponentsInChildren<Target>(false))
            if (t->lifeNum > 0) found.push_back(t);
        for (Target* t : found) t->lifeNum = 1;
        std::sort(found.begin(), found.end(),
                  [](Target* a, Target* b) { return Where(a).x < Where(b).x; });
        return found;
    }
    int DownedBy(const char* tag) {
        auto it = GM().targetsDownedBy.find(tag);
        return it == GM().targetsDownedBy.end() ? 0 : it->second;
    }
};

TEST_F(SkillObjectsInPlayTest, ADroppedBoxStandsUntilTheBallHasLeftItThenTheBallBreaksIt) {
    Open({{SkillType::DropBox, 1}, {SkillType::AttackSword, 1}});
    const Vector2 start = Where(ball);
    Shoot({1, 0});
    Step();
    ASSERT_EQ(Skills().dropBoxObjectList.size(), 1u);
    BreakBox* box = Skills().dropBoxObjectList.front()->GetComponent<BreakBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(glm::distance(Where(box), start), 0, 1e-3f) << "dropped where the ball was";
    EXPECT_FALSE(box->Armed()) << "the ball and its sword are still inside it";
    RunFor(1);
    EXPECT_EQ(Live("DropBox"), 1) << "neither the ball nor its sword broke it on the way out";
    EXPECT_TRUE(box->collider2d->enabled());
    EXPECT_TRUE(box->Armed());

    ShootAt(box, {1, 0});
    ASSERT_TRUE(StepUntil([&] { return !box->collider2d->enabled(); }, 1))
        << "the ball coming back breaks it";
    EXPECT_EQ(box->animator->GetCurrentStateName(), "BreakBox@Hit");
    EXPECT_TRUE(Skills().dropBoxObjectList.empty()) << "the next release may drop one again";
}

TEST_F(SkillObjectsInPlayTest, AMissileOfAReleaseDownsATarget) {
    Open({{SkillType::Missile, 1}});
    Target* target = Targets().front();
    const Vector2 start = Where(target) + Vector2{0, -4};
    Place(start);
    Shoot({0, 1});
    Place(start + Vector2{2, 0});  // the ball itself out of the missile's way
    ASSERT_TRUE(StepUntil([&] { return target->lifeNum == 0; }, 1));
    EXPECT_EQ(DownedBy("Missile"), 1);
    EXPECT_EQ(DownedBy("Ball"), 0);
}

TEST_F(SkillObjectsInPlayTest, ABulletFiredAtATargetInReachDownsIt) {
    Open({{SkillType::Bullet, 1}});
    StartLevel();
    std::vector<Target*> targets = Targets();
    Place(Where(targets.front()) + Vector2{0, -1.2f});
    ASSERT_TRUE(StepUntil(
        [&] {
            return std::any_of(targets.begin(), targets.end(),
                               [](Target* t) { return t->lifeNum == 0; });
        },
        1));
    EXPECT_EQ(DownedBy("PlayerBullet"), 1);
    EXPECT_EQ(DownedBy("Ball"), 0);
}

TEST_F(SkillObjectsInPlayTest, TheLaserSightCutsThroughAsManyTargetsAsItsLevel) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        Open({{SkillType::Aimlaser, level}});
        StartLevel();
        std::vector<Target*> row = Targets();
        ASSERT_EQ(row.size(), 2u);
        ASSERT_NEAR(Where(row[0]).y, Where(row[1]).y, 0.1f) << "the two targets side by side";
        // Right of the row, aiming left along it: the sight reaches both.
        Place(Where(row[1]) + Vector2{1.5f, 0});
        Aim({-1, 0});
        RunFor(0.5);
        const int downed = static_cast<int>(
            std::count_if(row.begin(), row.end(), [](Target* t) { return t->lifeNum == 0; }));
        EXPECT_EQ(downed, level);
        auto* sight = FollowerOf<AimlaserFollow>("Aimlaser");
        ASSERT_NE(sight, nullptr);
        EXPECT_FALSE(sight->laserGo->activeSelf()) << "out once its budget is spent";
    }
}

TEST_F(SkillObjectsInPlayTest, TheAimShieldStopsAnEnemyBulletComingAlongTheAim) {
    Open({{SkillType::AimSheld, 1}});
    StartLevel();
    engine::Transform* part = ball->transform()->Find("skill/aimSheld");
    ASSERT_NE(part, nullptr);
    engine::GameObject* shield = part->gameObject();
    EXPECT_FALSE(shield->activeSelf()) << "hidden until an aim";
    Place({5, 10.5f});  // open ground, nothing to the right
    Aim({1, 0});
    Step(3);  // turned to the aim
    ASSERT_TRUE(shield->activeInHierarchy());
    const Vector2 at = Where(ball);
    engine::Ref<engine::GameObject> bullet = TolvikUtils::InstantiateTemplate(
        "Entities/Prefabs/object/Bomb_bullet", {at.x + 1.6f, at.y, 0},
        engine::Quaternion(1, 0, 0, 0), Level()->transform());
    ASSERT_TRUE(bullet);
    bullet->GetComponent<engine::Rigidbody2D>()->SetVelocity({-8, 0});
    // Aiming slows time, for a while: the bullet comes from close by.
    EXPECT_TRUE(StepUntil([&] { return !bullet; }, 2));
    EXPECT_FALSE(ball->isDie);
    ball->HandleMoveEnd();
    EXPECT_FALSE(shield->activeSelf()) << "only while aiming";
}

TEST_F(SkillObjectsInPlayTest, AWallHitSpawnsAShockWaveThereThatHurtsATargetNearby) {
    Open({{SkillType::ShockWave, 4}});
    // Beside the left target, shooting straight up at the wall just above the targets.
    Target* target = Targets().front();
    Place(Where(target) + Vector2{1.5f, -1.5f});
    Shoot({0, 1});
    ShockWaveObject* wave = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (wave = First<ShockWaveObject>()) != nullptr; }, 1));
    EXPECT_GT(Where(wave).y, Where(target).y) << "at the wall, above the target";
    ASSERT_TRUE(StepUntil([&] { return target->lifeNum == 0; }, 1));
    EXPECT_EQ(DownedBy("ShockWave"), 1);
}

TEST_F(SkillObjectsInPlayTest, TheSpinningSwordBreaksABoxNextToTheBall) {
    Open({{SkillType::AttackSword, 1}});
    StartLevel();
    BreakBox* box = First<BreakBox>();
    ASSERT_NE(box, nullptr);
    // Out of the ball's own reach (its radius is 0.3), inside the blade's (0.4 to 0.78).
    Place(Where(box) + Vector2{0.95f, 0});
    // Half a turn a second, from straight up clockwise: the blade is over the box in the second.
    ASSERT_TRUE(StepUntil([&] { return !box->collider2d->enabled(); }, 2.5));
    EXPECT_EQ(box->animator->GetCurrentStateName(), "BreakBox@Hit");
}

}  // namespace
}  // namespace slingball::test
