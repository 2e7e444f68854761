/*
 * Spawns skill effects in a real level and checks their flight, size, life span, hit tag and
 * removal. Spawn puts each effect directly under the level, where Named can count what is left
 * behind. Aim and skill levels are shared state in the SkillManager, so a test sets them before it
 * creates the effect that reads them. A Ref turns false when its object is destroyed, which is how
 * the tests see an effect end. The second fixture builds on the first and checks the shields of
 * the ball's skill object, which react to skill changes and aim events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "level/BreakBox.h"
#include "level/Bullet.h"
#include "level/BulletCannon.h"
#include "level/Target.h"
#include "skills/SkillManager.h"
#include "skills/effects/AimSheldObject.h"
#include "skills/effects/BoomerangObject.h"
#include "skills/effects/BulletObject.h"
#include "skills/effects/DieBombObject.h"
#include "skills/effects/DropBoxObject.h"
#include "skills/effects/ImmuneThornObject.h"
#include "skills/effects/LaserObject.h"
#include "skills/effects/MissileObject.h"
#include "skills/effects/ShieldObject.h"
#include "skills/effects/ShockWaveObject.h"
#include "skills/timed/ShockWaveSkill.h"
#include "tests/assets/objects/ObjectWorld.h"

namespace slingball::test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

// Far left of the layout: nothing of the level is there, so an effect flies freely.
const Vector2 kOpenSpace{-60, 0};

// The skill effect objects from their shipped templates, placed and fired directly in the
// ObjectTest layout, hitting its real targets, boxes and turrets.
class SkillEffectsTest : public ObjectWorld {
protected:
    void SetUp() override {
        ObjectWorld::SetUp();
        ASSERT_NE(BuildLevel(DifficultyType::Easy), nullptr);
    }

    SkillManager& Skills() { return *SkillManager::Instance(); }

    GameObject* Spawn(std::string_view path, Vector2 at, float rotationZ = 0) {
        return TolvikUtils::InstantiateTemplate(
            path, {at.x, at.y, 0}, engine::QuaternionFromZ(rotationZ), Level()->transform());
    }
    // The aim whose direction (90 − θ degrees) is `direction`.
    void AimAlong(Vector2 direction) {
        // Inverse of the aim's own rule: straight up has heading 90 and is stored as a turn of 0.
        float heading = std::atan2(direction.y, direction.x) * engine::kRad2Deg;
        Skills().AimToAngle = engine::QuaternionFromZ(90 - heading);
    }
    // Takes the first target of the group named "1", or null if the group or a target in it is
    // missing, so callers assert the result before using it.
    Target* LevelTarget() {
        GameObject* group = TolvikUtils::FindObjectByName(Level(), "1");
        return group ? Find<Target>(group) : nullptr;
    }
    // The rigid body must sit on the object itself; one on a child is not looked for.
    static Vector2 Velocity(GameObject* go) {
        return go->GetComponent<engine::Rigidbody2D>()->velocity();
    }
    // Effects of the level named `name` (a template's copy keeps its name).
    int Named(const std::string& name) {
        // Counts direct children only, and leaves out an object already marked destroyed even if
        // the level still lists it.
        int n = 0;
        for (const auto& child : Level()->children())
            if (child->name() == name && !child->IsDestroyed()) ++n;
        return n;
    }
    template <class F>
    bool Until(F done, double seconds) {
        // The time limit becomes a whole number of frames at 60 per second, so 0.5 s allows 30.
        // The condition is tested before each frame, so stepping stops as soon as it holds.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }
};

TEST_F(SkillEffectsTest, EveryTemplateCarriesTheTagItsVictimsReactToAndPlaysCleanly) {
    struct Case {
        std::string_view path;
        const char* attacker;  // the object whose tag does the damage
        const char* tag;
        bool trigger;
    };
    // An empty attacker name means the template's root carries the tag and the collider. Only the
    // laser keeps them on a child.
    const Case cases[] = {
        {MissileObject::kTemplate, "", "Missile", false},
        {BulletObject::kTemplate, "", "PlayerBullet", false},
        {BoomerangObject::kTemplate, "", "Missile", true},
        {LaserObject::kTemplate, "laser", "PlayerBullet", true},
        {ShockWaveObject::kTemplate, "", "ShockWave", true},
        {DieBombObject::kTemplate, "", "Explosion", true},
        {DropBoxObject::kTemplate, "", "BreakBox", true},
    };
    // Has to exist before the first spawn, so that messages logged while a template is being built
    // are caught too.
    engine::LogCapture capture;
    float x = kOpenSpace.x;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        GameObject* go = Spawn(c.path, {x, 0});
        // The seven effects stand at x = -60, -80 and so on down to -180.
        x -= 20;  // apart, so that nothing touches
        ASSERT_NE(go, nullptr);
        // Reads the first character of the name: for an empty name that is the terminating zero,
        // which selects the root.
        GameObject* attacker = *c.attacker ? go->transform()->Find(c.attacker)->gameObject() : go;
        EXPECT_TRUE(attacker->CompareTag(c.tag));
        auto* collider = attacker->GetComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->isTrigger(), c.trigger);
    }
    // Lets the effects run side by side for a while before the log is read; each captured line
    // then becomes a failure showing its own text.
    Seconds(1.5);
    for (const std::string& line : capture.Lines()) ADD_FAILURE() << line;
}

TEST_F(SkillEffectsTest, MissilesOfOneReleaseFlyInParallelAlongTheAimAndDownATarget) {
    Target* target = LevelTarget();
    ASSERT_NE(target, nullptr);
    const int lives = target->lifeNum;
    AimAlong({0, 1});
    // The two launch points are turned differently, by 30 and -45 degrees, so equal velocities
    // show that only the shared aim counts.
    Ref<GameObject> hitting(Spawn(MissileObject::kTemplate, At(target) + Vector2(0, -1.5f), 30));
    Ref<GameObject> missing(Spawn(MissileObject::kTemplate, kOpenSpace, -45));
    ASSERT_TRUE(hitting && missing);
    Frames(1);
    EXPECT_NEAR(Velocity(hitting.Get()).x, 0, 1e-3f) << "the launch point's own turn is ignored";
    EXPECT_NEAR(Velocity(hitting.Get()).y, MissileObject::kSpeed, 1e-3f);
    EXPECT_NEAR(glm::distance(Velocity(hitting.Get()), Velocity(missing.Get())), 0, 1e-3f);

    ASSERT_TRUE(Until([&] { return target->lifeNum < lives; }, 1));
    EXPECT_EQ(GM().mLastHitBoxTag, "Missile");
    // The missile is checked one frame after the lost life, which leaves time for its removal to
    // take effect.
    Frames(1);
    EXPECT_FALSE(hitting) << "it bursts on the target";
    EXPECT_EQ(Named("missile_hit"), 1) << "its hit particles stay where it burst";

    // About 164 frames plus the few needed for the hit have then passed, still short of the 180
    // that make 3 s. The 18 frames of the next wait go past that mark.
    Seconds(2.7);
    EXPECT_TRUE(missing) << "alive until its 3 s are up";
    Seconds(0.3);
    EXPECT_FALSE(missing);
}

TEST_F(SkillEffectsTest, BulletKeepsItsFirstHeadingAndBurstsOnItsFirstCollision) {
    GameObject* mark = GameObject::Create("mark");
    mark->transform()->SetParent(Level()->transform(), false);
    mark->transform()->SetPosition({kOpenSpace.x + 3, kOpenSpace.y + 3, 0});
    auto* bullet = Spawn(BulletObject::kTemplate, kOpenSpace)->GetComponent<BulletObject>();
    ASSERT_NE(bullet, nullptr);
    bullet->SetTarget(mark);
    // The mark lies 3 right and 3 up, so the heading is the unit diagonal times 30, about 21.2 on
    // each axis. No frame has run yet: SetTarget itself must set the velocity.
    const Vector2 heading = Vector2(1, 1) / std::sqrt(2.0f) * 30.0f;
    EXPECT_NEAR(glm::distance(Velocity(bullet->gameObject()), heading), 0, 1e-3f);
    // Up turned 45 degrees clockwise is -45, which reads as 315 in the 0 to 360 range.
    EXPECT_NEAR(bullet->transform()->localEulerAngles().z, 360 - 45, 1e-2f)
        << "up side to a target on the right";
    // Moves the mark to the opposite side, so a bullet that kept following it would change its
    // velocity.
    mark->transform()->SetPosition({kOpenSpace.x - 10, kOpenSpace.y, 0});
    Frames(10);
    EXPECT_NEAR(glm::distance(Velocity(bullet->gameObject()), heading), 0, 1e-3f);

    Target* target = LevelTarget();
    ASSERT_NE(target, nullptr);
    const int lives = target->lifeNum;
    Ref<GameObject> shot(Spawn(BulletObject::kTemplate, At(target) + Vector2(-1.2f, -1.2f)));
    shot->GetComponent<BulletObject>()->SetTarget(target->gameObject());
    ASSERT_TRUE(Until([&] { return target->lifeNum < lives; }, 1));
    EXPECT_EQ(GM().mLastHitBoxTag, "Target") << "the bullet notes the tag it collided with";
    Frames(1);
    EXPECT_FALSE(shot);
}

TEST_F(SkillEffectsTest, BoomerangComesBackThroughItsStartAndGoesAtThreeSecondsWithoutHitEffect) {
    // Spawned at 30 degrees, it must leave at 90 - 30 = 60 degrees, which is the direction (0.5,
    // 0.866).
    Ref<GameObject> boomerang(Spawn(BoomerangObject::kTemplate, kOpenSpace, 30));
    ASSERT_TRUE(boomerang);
    Frames(1);
    const Vector2 out = glm::normalize(Velocity(boomerang.Get()));
    EXPECT_NEAR(out.x, std::cos(60 * engine::kDeg2Rad), 0.02f) << "along 90 − its own angle";
    EXPECT_NEAR(out.y, std::sin(60 * engine::kDeg2Rad), 0.02f);

    // One frame has already run, so it is taken off here to land on 0.5 s of flight.
    Seconds(0.5 - 1.0 / 60);
    EXPECT_LT(glm::length(Velocity(boomerang.Get())), 2.0f) << "stopped after 0.5 s";
    EXPECT_NEAR(glm::distance(At(boomerang.Get()), kOpenSpace), 8.75f, 0.6f);
    Seconds(0.55);
    // The dot product is negative when the boomerang is on the far side of its start, opposite to
    // the way it left.
    EXPECT_LT(glm::dot(At(boomerang.Get()) - kOpenSpace, out), 0) << "back through its start";
    // About 1.05 s have passed, so this limit reaches to 3.15 s, just beyond the expected end.
    ASSERT_TRUE(Until([&] { return !boomerang; }, 2.1));
    EXPECT_EQ(Named("boomerang_hit"), 0);
}

TEST_F(SkillEffectsTest, BoomerangBreaksABoxOnItsWayAndEndsAtATargetWithAHitEffect) {
    BreakBox* box = Find<BreakBox>(Level());
    ASSERT_NE(box, nullptr);
    Ref<GameObject> first(Spawn(BoomerangObject::kTemplate, At(box) + Vector2(0, -1.5f)));
    // A box that breaks switches its collider off, which is the sign waited for here.
    ASSERT_TRUE(Until([&] { return !box->collider2d->enabled(); }, 0.5));
    EXPECT_EQ(box->animator->GetCurrentStateName(), "BreakBox@Hit");
    EXPECT_TRUE(first) << "a box does not stop it";

    Target* target = LevelTarget();
    ASSERT_NE(target, nullptr);
    const int lives = target->lifeNum;
    Ref<GameObject> second(Spawn(BoomerangObject::kTemplate, At(target) + Vector2(0, -1.5f)));
    ASSERT_TRUE(Until([&] { return target->lifeNum < lives; }, 0.5));
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Named("boomerang_hit"), 1);
}

TEST_F(SkillEffectsTest, LaserBeamTakesItsLevelsLengthRunsItsSparkAndCutsThroughATarget) {
    // Each level adds 2 units to the beam: 5.5 at level 1, 11.5 at level 4, and so 9.5 at the
    // level 3 used below.
    EXPECT_FLOAT_EQ(LaserObject::LengthFor(1), 5.5f);
    EXPECT_FLOAT_EQ(LaserObject::LengthFor(4), 11.5f);
    // The level must be set before the spawn, since the sizes are checked without running a frame.
    Skills().AddSkill(SkillType::Laser, 3);
    Ref<GameObject> beam(Spawn(LaserObject::kTemplate, kOpenSpace));
    ASSERT_TRUE(beam);
    auto* sprite = TolvikUtils::FindComponent<engine::SpriteRenderer>(beam.Get(), "laser");
    auto* box = TolvikUtils::FindComponent<engine::BoxCollider2D>(beam.Get(), "laser");
    auto* spark = TolvikUtils::FindComponent<engine::ParticleSystem>(beam.Get(), "effect");
    ASSERT_TRUE(sprite && box && spark);
    // The picture and the collider must have the same length, or the beam would hit where it is
    // not seen.
    EXPECT_FLOAT_EQ(sprite->size.x, 9.5f);
    EXPECT_FLOAT_EQ(box->size().x, 9.5f);
    Seconds(0.5);
    EXPECT_NEAR(spark->transform()->localPosition().y, 9.5f, 1e-3f);
    EXPECT_FALSE(spark->isEmitting()) << "the spark stops at the end of the beam";
    ASSERT_TRUE(Until([&] { return !beam; }, 0.5)) << "its clip removes the beam";

    Target* target = LevelTarget();
    ASSERT_NE(target, nullptr);
    const int lives = target->lifeNum;
    // Starts 3 units below the target, so the 9.5 long beam reaches past it.
    Spawn(LaserObject::kTemplate, At(target) + Vector2(0, -3));
    ASSERT_TRUE(Until([&] { return target->lifeNum < lives; }, 0.3));
    EXPECT_EQ(GM().mLastHitBoxTag, "PlayerBullet");
}

TEST_F(SkillEffectsTest, ShockWaveStaysAtTheHitGrowsToItsLevelsScaleAndIsGoneAfterASecond) {
    Skills().AddSkill(SkillType::ShockWave, 3);
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetParent(Level()->transform(), false);
    ball->transform()->SetPosition({kOpenSpace.x, kOpenSpace.y, 0});
    Ref<GameObject> wave(ShockWaveSkill::GenerateNewWave(ball));
    ASSERT_TRUE(wave);
    // The wave must hang under the ball's parent and not under the ball, or moving the ball below
    // would drag it along.
    EXPECT_EQ(wave->transform()->parent(), Level()->transform()) << "beside the ball";
    EXPECT_FLOAT_EQ(wave->GetComponent<ShockWaveObject>()->endScale, 3.5f);
    ball->transform()->SetPosition({kOpenSpace.x + 5, kOpenSpace.y, 0});
    // Covers the 0.2 s of growth plus one frame, so the scale is read after it has reached its end
    // value.
    Seconds(0.2 + 1.0 / 60);
    EXPECT_NEAR(wave->transform()->localScale().x, 3.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(At(wave.Get()), kOpenSpace), 0, 1e-4f);
    // Brings the age to about 0.97 s, just before the end; the next 0.1 s takes it past one
    // second.
    Seconds(0.75);
    EXPECT_TRUE(wave);
    Seconds(0.1);
    EXPECT_FALSE(wave);
}

TEST_F(SkillEffectsTest, ShockWaveHurtsATargetItReaches) {
    Skills().AddSkill(SkillType::ShockWave, 1);
    Target* target = LevelTarget();
    ASSERT_NE(target, nullptr);
    const int lives = target->lifeNum;
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetParent(Level()->transform(), false);
    // Starts off the target by 1.2 units, so the hit has to come from the wave's growth.
    ball->transform()->SetPosition({At(target).x, At(target).y - 1.2f, 0});
    ShockWaveSkill::GenerateNewWave(ball);
    ASSERT_TRUE(Until([&] { return target->lifeNum < lives; }, 0.3)) << "reached as it grows";
    EXPECT_EQ(GM().mLastHitBoxTag, "ShockWave");
}

TEST_F(SkillEffectsTest, ExplosionRemovesABulletAndATurretAndHitsATargetOnceInOneFrame) {
    EXPECT_FLOAT_EQ(DieBombObject::EndScaleFor(3), 4.5f);
    EXPECT_FLOAT_EQ(DieBombObject::EndScaleFor(0), 1.0f);
    Target* target = LevelTarget();
    BulletCannon* turret = Find<BulletCannon>(Level());
    ASSERT_TRUE(target && turret);
    const int lives = target->lifeNum;
    ASSERT_GE(lives, 2) << "a second hit would show";
    // The turret and one of its bullets right beside the target.
    turret->transform()->SetPosition({At(target).x + 0.7f, At(target).y, 0});
    // The bullet lies 0.6 to the left and the turret 0.7 to the right, so one explosion at the
    // target's centre has to reach all three.
    Ref<GameObject> bullet(Spawn(Bullet::kTemplate, At(target) + Vector2(-0.6f, 0)));
    ASSERT_TRUE(bullet);
    Frames(1);

    Spawn(DieBombObject::kTemplate, At(target));
    Frames(2);
    EXPECT_EQ(target->lifeNum, lives - 1);
    EXPECT_EQ(GM().mLastHitBoxTag, "Ball") << "as if the ball had hit it";
    EXPECT_TRUE(turret->IsBroken());
    EXPECT_FALSE(bullet);
    // The target stays beside the explosion, so the life count would drop again if contact in
    // later frames also did damage.
    Seconds(1);
    EXPECT_EQ(target->lifeNum, lives - 1) << "one hit while it lasts";
}

TEST_F(SkillEffectsTest, DropBoxLeavesTheSkillListWhenItBreaksOrIsDestroyed) {
    // A reference to the manager's own list, so the sizes checked below show what the boxes
    // themselves remove.
    auto& list = Skills().dropBoxObjectList;
    GameObject* hitBox = Spawn(DropBoxObject::kTemplate, kOpenSpace);
    GameObject* otherBox = Spawn(DropBoxObject::kTemplate, kOpenSpace + Vector2(0, 5));
    ASSERT_TRUE(hitBox && otherBox);
    // Spawned directly, the boxes are entered by hand here; taking themselves out again is what is
    // tested.
    list.emplace_back(hitBox->GetComponent<DropBoxObject>());
    list.emplace_back(otherBox->GetComponent<DropBoxObject>());
    hitBox->GetComponent<engine::Animator>()->Play("BreakBox@Show");
    Frames(1);

    // The ball flies up at 6 units a second from 1.2 below the first box and never comes near the
    // second, 5 units higher.
    Ball(kOpenSpace + Vector2(0, -1.2f), {0, 6});
    ASSERT_TRUE(Until([&] { return list.size() == 1; }, 1)) << "freed the moment it breaks";
    // The entry left must be the untouched box; the size alone would not show that the right one
    // was removed.
    EXPECT_EQ(list.front().Get(), otherBox->GetComponent<DropBoxObject>());
    EXPECT_EQ(hitBox->GetComponent<engine::Animator>()->GetCurrentStateName(), "BreakBox@Hit");

    // The second way out of the list: this box is destroyed without ever being broken.
    engine::Destroy(otherBox);
    Frames(1);
    EXPECT_TRUE(list.empty());
}

// The ball's skill objects from their template, on their own in the level.
class BallSkillObjectsTest : public SkillEffectsTest {
protected:
    void SetUp() override {
        SkillEffectsTest::SetUp();
        skill = Spawn("Entities/Prefabs/object/tool/ballSkill", kOpenSpace);
        ASSERT_TRUE(skill);
        Frames(1);
    }
    GameObject* Part(const char* path) {
        // The path may lead through several levels, as in "shield/shield1"; if nothing is found
        // the result is null.
        engine::Transform* t = skill->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Looks at the part's own switch and not at its parents'. A path that finds nothing counts as
    // not shown.
    bool Shown(const char* path) { return Part(path) && Part(path)->activeSelf(); }
    GameObject* skill = nullptr;
};

TEST_F(BallSkillObjectsTest, ShieldRingShowsOnePlatePerLevelAndNeverHidesOne) {
    EXPECT_FALSE(Shown("shield/shield1"));
    // Adding level 1 twice gives level 2, so the first two plates show and the third stays off.
    Skills().AddSkill(SkillType::Shield, 1);
    Skills().AddSkill(SkillType::Shield, 1);
    EXPECT_TRUE(Shown("shield/shield1") && Shown("shield/shield2"));
    EXPECT_FALSE(Shown("shield/shield3"));
    Skills().RemoveSkill(SkillType::Shield);
    EXPECT_TRUE(Shown("shield/shield2"));

    GameObject* follower = GameObject::Create("SkillShield");
    // The ring copies the turn of the object it follows, here 40 degrees, on the next frame.
    follower->transform()->SetRotation(engine::QuaternionFromZ(40));
    Part("shield")->GetComponent<ShieldObject>()->SetFollowObject(follower);
    Frames(1);
    EXPECT_NEAR(Part("shield")->transform()->eulerAngles().z, 40, 1e-3f);
}

TEST_F(BallSkillObjectsTest, ThornGuardShowsOnlyTheChildOfItsLevel) {
    auto* guard = Part("immuneThorn")->GetComponent<ImmuneThornObject>();
    EXPECT_FALSE(guard->CanImmuneThorn());
    for (const char* child : {"shield1", "shield2", "shield3", "shield4"})
        EXPECT_FALSE(Shown((std::string("immuneThorn/") + child).c_str()));
    // Unlike the ring, the guard swaps its picture: level 2 shows the second child alone, and the
    // first stays hidden.
    Skills().AddSkill(SkillType::ImmuneThorn, 2);
    EXPECT_TRUE(guard->CanImmuneThorn());
    EXPECT_EQ(guard->maxShield, 2);
    EXPECT_FALSE(Shown("immuneThorn/shield1"));
    EXPECT_TRUE(Shown("immuneThorn/shield2"));
}

TEST_F(BallSkillObjectsTest, AimShieldExistsOnlyWhileAimingAndStopsATurretBullet) {
    auto* shield = Part("aimSheld")->GetComponent<AimSheldObject>();
    EXPECT_FALSE(Part("aimSheld")->activeSelf()) << "hidden until an aim";
    Skills().AddSkill(SkillType::AimSheld, 2);
    EXPECT_TRUE(shield->CanProtect());
    // The size for level 2 must be applied while the shield is still hidden, as no aim has begun
    // yet.
    EXPECT_FLOAT_EQ(Part("aimSheld")->transform()->localScale().x, 1.5f);

    // Raises the event that marks the start of an aim, which must show the shield and fill it to
    // its level of 2.
    Skills().OnSkillTouch.Invoke(true);
    EXPECT_TRUE(Part("aimSheld")->activeSelf());
    EXPECT_EQ(shield->currentShield, 2);
    Vector2 arc = At(Part("aimSheld/arc"));
    // The bullet starts 1.5 above the arc and falls at 6 units a second, so it arrives after about
    // 0.25 s, well inside the limit.
    Ref<GameObject> bullet(Spawn(Bullet::kTemplate, arc + Vector2(0, 1.5f)));
    bullet->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -6});
    ASSERT_TRUE(Until([&] { return !bullet; }, 1)) << "the enemy bullet bursts on the shield";

    Skills().OnSkillTouch.Invoke(false);
    EXPECT_FALSE(Part("aimSheld")->activeSelf());
}

}  // namespace
}  // namespace slingball::test
