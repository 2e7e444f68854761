// Each follower seen working in a built level: the sandbox's "ObjectTest" layout with the real
// ball, the scene's follower container and the run owning the skills of the case.
#include <gtest/gtest.h>

#include "ball/BallProtections.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Spike.h"
#include "level/Target.h"
#include "skills/effects/BulletObject.h"
#include "skills/effects/DropBoxObject.h"
#include "skills/effects/MissileObject.h"
#include "skills/follow/AimFollowers.h"
#include "skills/follow/AttackSwordFollow.h"
#include "skills/follow/BulletFollow.h"
#include "skills/follow/DropBoxFollow.h"
#include "skills/follow/LifeAddFollow.h"
#include "skills/follow/ShadowBallFollow.h"
#include "skills/follow/SkillFollowBase.h"
#include "tests/follow/FollowerFixture.h"

namespace slingball::test {
namespace {

using engine::Vector2;

class FollowersInPlayTest : public FollowerFixture {};

TEST_F(FollowersInPlayTest, TheContainerRidesOnTheBallAndHoldsEveryFollower) {
    Open({});
    EXPECT_EQ(container->followGo.Get(), ball->gameObject());
    // The count covers the inactive followers too, so adding a follower to the scene means
    // changing it here and in the dump test.
    EXPECT_EQ(container->skillFollowBaseArray.size(), 17u) << "inactive followers included";
    Body().SetPosition({2, 3});
    // Frames must pass for the ball's new place to reach the container. It is compared with the
    // ball's transform, not with (2, 3), because the ball may move on in the meantime.
    Step(2);
    engine::Vector3 at = container->transform()->position();
    EXPECT_NEAR(at.x, ball->transform()->position().x, 1e-4);
    EXPECT_NEAR(at.y, ball->transform()->position().y, 1e-4);
    // The container is scaled to twice the ball sprite's scale, so the followers grow and shrink
    // with the ball.
    EXPECT_NEAR(container->transform()->localScale().x,
                2 * ball->ballSpriteGo->transform()->localScale().x, 1e-4);
    // Without skills only the always-shown extra-life badge and the empty holders are on.
    EXPECT_FALSE(Follower("Shield")->activeSelf());
    EXPECT_FALSE(Follower("ImmuneThorn")->activeSelf());
    EXPECT_TRUE(Follower("LifeAdd")->activeSelf());
}

TEST_F(FollowersInPlayTest, AnExtraLifeSavesTheBallOnceAndIsSpent) {
    Open({{SkillType::LifeAdd, 1}});
    auto* life = FollowerOf<LifeAddFollow>("LifeAdd");
    ASSERT_TRUE(life && life->CanLifeAdd());
    Spike* spike = First<Spike>();
    ASSERT_NE(spike, nullptr);
    // Starts the ball 1.5 to the right of the spike and shoots it to the left.
    ShootAt(spike, {1, 0});
    // Being invincible is the sign that the extra life was used; the wait gives the ball up to 3
    // seconds of frames to hit.
    ASSERT_TRUE(StepUntil([&] { return ball->isInvincible; }, 3));
    EXPECT_FALSE(ball->isDie);
    // Spending the life takes the level down to 0 while haveTheSkill stays true, so whether a life
    // is left must be asked through CanLifeAdd.
    EXPECT_EQ(Skills().GetSkillLevel(SkillType::LifeAdd), 0);
    EXPECT_TRUE(life->haveTheSkill) << "a spent skill stays owned";
    EXPECT_FALSE(life->CanLifeAdd());
    // Once the invincibility has run out, the next thorn kills.
    StepUntil([&] { return !ball->isInvincible; }, 3);
    // The same shot as before, so the spent life is what makes the difference.
    ShootAt(spike, {1, 0});
    EXPECT_TRUE(StepUntil([&] { return ball->isDie; }, 3));
    // The cause of death is recorded apart from the death itself.
    EXPECT_TRUE(GM().isThornKill);
}

TEST_F(FollowersInPlayTest, ThornAndWaterImmunitiesSaveTheBallEveryTime) {
    // The extra life is there as a witness: if an immunity failed, the life would be spent and its
    // level would drop to 0 instead of the ball dying.
    Open({{SkillType::ImmuneThorn, 1}, {SkillType::FlyInWater, 1}, {SkillType::LifeAdd, 1}});
    EXPECT_TRUE(Follower("ImmuneThorn")->activeSelf());
    // This follower is on as well, although the run is given no skill under that name.
    EXPECT_TRUE(Follower("ImmuneIce")->activeSelf());
    EXPECT_TRUE(Follower("FlyInWater")->activeSelf());
    Spike* spike = First<Spike>();
    ASSERT_NE(spike, nullptr);
    // Two hits, because an immunity that was used up like an extra life would pass the first.
    for (int hit = 0; hit < 2; ++hit) {
        ShootAt(spike, {1, 0});
        // Time enough for the ball to cover the 1.5 to the spike and for the contact to be dealt
        // with.
        RunFor(1.2);
        EXPECT_FALSE(ball->isDie) << "thorn " << hit;
        // The touch flag must be cleared again, or the next thorn would meet a ball still marked
        // as touching.
        EXPECT_FALSE(ball->isTouchThorn);
    }
    // Called directly instead of steering the ball into water, and twice for the same reason as
    // the thorns.
    ball->DropInWater();
    ball->DropInWater();
    EXPECT_FALSE(ball->isDie);
    EXPECT_FALSE(ball->isInvincible) << "no extra life was used";
    EXPECT_EQ(Skills().GetSkillLevel(SkillType::LifeAdd), 1);
}

TEST_F(FollowersInPlayTest, TheAimLineSkillLengthensTheDrawnLine) {
    // Aims diagonally, runs one frame so that the line is drawn, and counts the dots switched on.
    // It captures this and so reads the ball anew at each call, which matters because the second
    // run has another ball.
    auto shownDots = [this] {
        Aim({1, 1});
        Step();
        int shown = 0;
        for (const auto& dot : ball->mAimLineDotList)
            if (dot && dot->gameObject()->activeSelf()) ++shown;
        return shown;
    };
    Open({});
    const int plain = shownDots();
    EXPECT_EQ(Skills().aimLineMaxLength, 5);
    // Starts the engine afresh inside one test to compare two runs. Pointers from the first run
    // must not be used after this; Open sets ball and container again.
    TearDown();
    SetUp();
    Open({{SkillType::Aimline, 2}});
    // Level 2 raises the reflections from 2 to 4 and the length from 5 to 9.
    EXPECT_EQ(Skills().aimReflectTime, 4);
    EXPECT_EQ(Skills().aimLineMaxLength, 9);
    EXPECT_GT(shownDots(), plain);
    // A new run without the skill puts the short line back.
    Skills().ResetSkill();
    EXPECT_EQ(Skills().aimReflectTime, 2);
    EXPECT_EQ(Skills().aimLineMaxLength, 5);
}

TEST_F(FollowersInPlayTest, TimeSlowSetsTheAimingTimeScale) {
    // Pairs of skill level and expected time scale: the higher the level, the slower the time
    // while aiming.
    const std::pair<int, float> cases[] = {{1, 0.025f}, {3, 0.015f}, {4, 0.01f}};
    for (auto [level, scale] : cases) {
        SCOPED_TRACE(level);
        // Restarts before the first case too, so that each one begins from the same state.
        TearDown();
        SetUp();
        Open({{SkillType::TimeSlow, level}});
        Aim({0, 1});
        Step();
        EXPECT_NEAR(engine::Time::timeScale(), scale, 1e-6);
        EXPECT_TRUE(Follower("TimeSlow")->activeSelf()) << "the clock shows while aiming";
        EXPECT_TRUE(quiet.Contains("CurrentTimeScaleRatio:"));
    }
}

TEST_F(FollowersInPlayTest, TheShieldStopsATurretBullet) {
    Open({{SkillType::Shield, 1}});
    // Level 1 switches on the first shield piece and leaves the second one off.
    engine::GameObject* piece = TolvikUtils::FindObjectByName(Follower("Shield"), "shield1");
    ASSERT_TRUE(piece && piece->activeInHierarchy());
    EXPECT_FALSE(TolvikUtils::FindObjectByName(Follower("Shield"), "shield2")->activeSelf());
    // A bullet flying at the shield piece, passing above the ball itself.
    engine::Vector3 at = piece->transform()->position();
    engine::GameObject* shot =
        TolvikUtils::InstantiateTemplate("Entities/Prefabs/object/Bomb_bullet", {at.x + 2, at.y, 0},
                                         engine::Quaternion(1, 0, 0, 0), Level()->transform());
    ASSERT_NE(shot, nullptr);
    // A Ref turns false once its object is destroyed, which the wait below relies on. The raw
    // pointer could not tell.
    engine::Ref<engine::GameObject> bullet = shot;
    // Starting 2 to the right at 10 units a second, the bullet reaches the piece after about 0.2
    // seconds, well within the second allowed.
    shot->GetComponent<engine::Rigidbody2D>()->SetVelocity({-10, 0});
    EXPECT_TRUE(StepUntil([&] { return !bullet; }, 1));
    EXPECT_FALSE(ball->isDie);
}

TEST_F(FollowersInPlayTest, OneReleaseFiresAsManyMissilesAsTheLevelAlongTheAim) {
    Open({{SkillType::Missile, 3}});
    Aim({0, 1});
    // The follower shows during the aim and goes as soon as the touch ends, before any frame is
    // run.
    EXPECT_TRUE(Follower("Missile")->activeSelf());
    ball->HandleMoveEnd();
    EXPECT_FALSE(Follower("Missile")->activeSelf());
    Step();
    auto missiles = Level()->GetComponentsInChildren<MissileObject>(false);
    // An assertion, because the velocities below are read through missiles[0].
    ASSERT_EQ(missiles.size(), 3u);
    EXPECT_EQ(Live("Missile"), 3);
    for (MissileObject* m : missiles) {
        // Each missile is compared with the first, so the three must share one velocity, and it
        // must point up like the aim.
        Vector2 v = m->rigid->velocity();
        EXPECT_NEAR(v.x, missiles[0]->rigid->velocity().x, 1e-4);
        EXPECT_NEAR(v.y, missiles[0]->rigid->velocity().y, 1e-4);
        EXPECT_GT(v.y, 0) << "along the aim";
    }
}

TEST_F(FollowersInPlayTest, ReleasesThrowBoomerangsAndFireTheLaser) {
    Open({{SkillType::Boomerang, 2}, {SkillType::Laser, 1}});
    Aim({1, 0});
    // For the laser it is the handle inside the follower that shows the aim.
    EXPECT_TRUE(TolvikUtils::FindObjectByName(Follower("Laser"), "handle")->activeSelf());
    ball->HandleMoveEnd();
    EXPECT_FALSE(TolvikUtils::FindObjectByName(Follower("Laser"), "handle")->activeSelf());
    Step();
    // One release serves both skills: as many boomerangs as their level, and a single laser.
    EXPECT_EQ(Live("Boomerang"), 2);
    EXPECT_EQ(Live("Laser"), 1);
}

TEST_F(FollowersInPlayTest, DropBoxesStopAtTheLevelUntilOneGoes) {
    Open({{SkillType::DropBox, 2}});
    // Each release at a new spot, the ball taken away before the box could meet it.
    auto release = [this](float x) {
        // Body and transform are set together, as in ShootAt, so that the shot starts from the
        // same place for physics and for the scene.
        Body().SetPosition({x, 0});
        ball->transform()->SetPosition({x, 0, 0});
        Shoot({0, 1});
        Body().SetPosition({x, 4});
        ball->transform()->SetPosition({x, 4, 0});
        Step();
    };
    // Three releases at level 2: the third finds the limit reached and adds no box.
    for (float x : {-2.0f, 0.0f, 2.0f}) release(x);
    EXPECT_EQ(Live("DropBox"), 2);
    EXPECT_EQ(Skills().dropBoxObjectList.size(), 2u);
    // The test destroys the box and does not touch the list; the entry has to be gone one frame
    // later, or the next release would still find the limit reached.
    engine::Destroy(Skills().dropBoxObjectList.front()->gameObject());
    Step();
    EXPECT_EQ(Skills().dropBoxObjectList.size(), 1u);
    // With one of two places free again, this release brings the count back to 2.
    release(4);
    EXPECT_EQ(Live("DropBox"), 2);
}

TEST_F(FollowersInPlayTest, TheSwordSpinsHalfATurnASecondWhileOwned) {
    Open({{SkillType::AttackSword, 2}});
    engine::GameObject* sword = Follower("AttackSword");
    ASSERT_TRUE(sword->activeSelf());
    // The piece for the current level is shown instead of the one below it, not on top of it.
    EXPECT_TRUE(TolvikUtils::FindObjectByName(sword, "level2")->activeSelf());
    EXPECT_FALSE(TolvikUtils::FindObjectByName(sword, "level1")->activeSelf());
    const float before = sword->transform()->eulerAngles().z;
    RunFor(0.25);
    // The sword turns towards smaller angles, so the new angle is subtracted from the old one.
    // Passing zero needs the correction: from 30 to 345 gives -315, and adding 360 gives 45.
    float turned = before - sword->transform()->eulerAngles().z;
    if (turned < 0) turned += 360;
    // Half a turn a second is 180 degrees, so a quarter of a second makes 45. The tolerance covers
    // whole frames not adding up to exactly that time.
    EXPECT_NEAR(turned, 45, 1.5);
}

TEST_F(FollowersInPlayTest, BulletsFireAtTargetsInReachOnceEachAndReload) {
    Open({{SkillType::Bullet, 1}});
    auto* bullets = FollowerOf<BulletFollow>("Bullet");
    ASSERT_NE(bullets, nullptr);
    // Raising the skill during the run must load a second icon beside the first.
    Skills().AddSkill(SkillType::Bullet);  // level 2 in two steps: two loaded icons
    ASSERT_EQ(bullets->freeBullets.size(), 2u);
    // The ball next to the targets, the level running.
    Target* target = First<Target>();
    ASSERT_NE(target, nullptr);
    // The shot gets the level running; the ball is then stopped and put 1.2 below the target.
    Shoot({0, -1});
    Body().SetVelocity({0, 0});
    Vector2 near = Where(target) + Vector2{0, -1.2f};
    Body().SetPosition(near);
    ball->transform()->SetPosition({near.x, near.y, 0});
    Step(3);
    EXPECT_EQ(bullets->shotTargets.size(), 2u) << "two icons, two different targets";
    EXPECT_NE(bullets->shotTargets[0].Get(), bullets->shotTargets[1].Get());
    // Firing uses up the loaded icons, and both have to be spent by now.
    EXPECT_TRUE(bullets->freeBullets.empty());
    RunFor(1.1);
    EXPECT_FALSE(bullets->freeBullets.empty()) << "reloaded after a second";
}

TEST_F(FollowersInPlayTest, ShadowBallsFollowTheLevelAndAPassStopsAtOneThere) {
    Open({{SkillType::ShadowBall, 1}});
    auto* shadow = FollowerOf<ShadowBallFollow>("ShadowBall");
    ASSERT_NE(shadow, nullptr);
    // Called directly, so the test does not depend on what starts a pass in play.
    shadow->CreateShadowBall();
    Step();
    EXPECT_EQ(FollowerStateDump::CountLive("shadowball1", ShadowBallFollow::kShadowBall), 1);
    // The shadow balls hang under a parent in the level and not under the follower, so they stay
    // behind when the ball moves on.
    engine::GameObject* parent = TolvikUtils::FindObjectByName(Level(), "shadowParentGo");
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(TolvikUtils::FindObjectByName(parent, "shadowball1"), nullptr);
    // Level 2 would allow another shadow ball, but the one already there ends the pass, so the
    // raise alone does not bring a second.
    Skills().AddSkill(SkillType::ShadowBall);
    shadow->CreateShadowBall();
    Step();
    EXPECT_EQ(TolvikUtils::FindObjectByName(parent, "shadowball2"), nullptr)
        << "the pass stops at the shadow ball already there";
    shadow->DestoryShadowBall();
    Step();
    // The parent stays in the level; its children are what is removed, as seen after one more
    // frame.
    EXPECT_TRUE(parent->children().empty());
}

TEST_F(FollowersInPlayTest, TheDumpListsEveryFollowerWithItsEffectObjects) {
    Open({{SkillType::Missile, 2}});
    // One release at level 2 puts two live missiles into the level for the dump to count.
    Shoot({0, 1});
    Step();
    nlohmann::json dump = FollowerStateDump::ToJson(*container);
    ASSERT_EQ(dump.size(), 17u);
    // Points into the dump, so the loop must take its entries by reference; a copy would be gone
    // after each round.
    const nlohmann::json* missile = nullptr;
    for (const auto& entry : dump)
        if (entry["name"] == "SkillMissile") missile = &entry;
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ((*missile)["haveTheSkill"], true);
    EXPECT_EQ((*missile)["skillLevel"], 2);
    // The effect objects are counted by kind, beside the skill's own level, so a mismatch between
    // the two can be read from the dump.
    EXPECT_EQ((*missile)["effectObjects"]["Missile"], 2);
}

}  // namespace
}  // namespace slingball::test
