/*
 * Runs turrets, their bullets and beams, and the ball cannon in a simulated level and checks the
 * visible results: positions, velocities, coins, time scale and running tweens. The TurretsTest
 * helpers build a turret by hand, fill in its pattern lists and only then activate it; a test then
 * advances time in steps and inspects the scene between them. Expected times follow from the
 * patterns, because an entry's active time plus its wait makes one cycle. FakeBall takes the place
 * of the real ball and records the calls it gets. Some tests load prefab JSON instead, and the
 * record and fan tests need no scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ball/BallControlBase.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "level/Bullet.h"
#include "level/BulletCannon.h"
#include "level/Cannon.h"
#include "level/LaserCannon.h"
#include "level/TurretProperty.h"
#include "tests/level/LevelFixture.h"

namespace slingball::test {
namespace {

// A ball that records what level objects ask of it.
class FakeBall : public BallControlBase {
public:
    // Goes up with each CheckDie call, so a beam resting on the ball for many frames raises it
    // many times.
    int dieChecks = 0;
    // Holds every cannon reported, repeats included, so a size of one proves a single call. The
    // pointers are not owned.
    std::vector<Cannon*> cannons;
    void CancelTouch() override {}
    void TouchCannon(Cannon* cannon) override { cannons.push_back(cannon); }
    void Transport(engine::Transform*, engine::Transform*) override {}
    void PrepareIce() override {}
    void CheckDie() override { ++dieChecks; }
    void DropInWater() override {}
};

// Looks only at direct children of the turret, because bullets are parented to it. A bullet
// already marked destroyed is not counted even if it is still in the child list.
int CountBullets(engine::GameObject* turret) {
    int n = 0;
    for (const auto& child : turret->children())
        if (child->GetComponent<Bullet>() && !child->IsDestroyed()) ++n;
    return n;
}

// Returns the bullets in child order, so a later volley follows an earlier one. Unlike
// CountBullets it does not filter out destroyed bullets, so a test that indexes the result has to
// know that none has burst.
std::vector<Bullet*> Bullets(engine::GameObject* turret) {
    std::vector<Bullet*> out;
    for (const auto& child : turret->children())
        if (auto* b = child->GetComponent<Bullet>()) out.push_back(b);
    return out;
}

class TurretsTest : public LevelFixture {
protected:
    // The base set-up runs first because the prefab writes below go through the base fixture. Both
    // prefabs must exist before a turret fires.
    void SetUp() override {
        LevelFixture::SetUp();
        WritePrefab("Effect/bullet_hit", R"({"name": "bullet_hit",
            "components": [{"type": "ParticleSystem", "playOnAwake": false}]})");
        // The bullet has no gravity, so it flies straight at constant speed and the tests can work
        // out its position. Its collider is a trigger, and its hit effect names the prefab written
        // just above. The "trial" child carries the particle trail that one test inspects.
        WritePrefab(std::string(Bullet::kTemplate), R"({"name": "Bomb_bullet", "tag": "Bullet",
            "layer": "Bullet",
            "components": [{"type": "Rigidbody2D", "gravityScale": 0},
                           {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true},
                           {"type": "Bullet", "hitparticle": "Effect/bullet_hit"}],
            "children": [{"name": "trial", "components": [{"type": "ParticleSystem"}]}]})");
    }

    // A turret object tagged and layered "BulletCannon" with "CannonTower/GunBarrel/BulletPoint"
    // (and, for the laser, "Laser" with a line renderer and "LaserParticle").
    engine::GameObject* TurretObject(engine::Vector2 pos, bool laser) {
        // The returned object has no turret component yet. The caller adds one, sets its lists and
        // activates it, so the child names created here must be in place by then.
        engine::GameObject* go = Place(laser ? "laserCannon" : "bulletCannon", pos);
        go->SetTag("BulletCannon");
        go->SetLayer(engine::ProjectSettings::NameToLayer("BulletCannon"));
        engine::GameObject* tower = engine::GameObject::Create("CannonTower", go->transform());
        engine::GameObject* barrel = engine::GameObject::Create("GunBarrel", tower->transform());
        // The muzzle sits 0.6 below the barrel's origin. Bullets start from this height, and the
        // laser's "Laser" child uses the same offset, so beam tests expect a start at y = -0.6.
        engine::GameObject::Create("BulletPoint", barrel->transform())
            ->transform()
            ->SetLocalPosition({0, -0.6f, 0});
        if (laser) {
            engine::GameObject* beam = engine::GameObject::Create("Laser", barrel->transform());
            beam->transform()->SetLocalPosition({0, -0.6f, 0});
            beam->AddComponent<engine::LineRenderer>();
            engine::GameObject::Create("LaserParticle", go->transform())
                ->AddComponent<engine::ParticleSystem>();
        }
        return go;
    }

    // The default tower entry turns by 0 degrees over one second, which leaves the barrel pointing
    // down. Both lists are assigned before Activate, so the cycles start with the test's pattern
    // and not with an empty one.
    BulletCannon* Turret(engine::Vector2 pos, std::vector<FireProperty> fire,
                         std::vector<TowerProperty> tower = {{1, 0, 0}}) {
        auto* c = TurretObject(pos, false)->AddComponent<BulletCannon>();
        c->towerPropertyList = std::move(tower);
        c->firePropertyList = std::move(fire);
        Activate(c);
        return c;
    }

    // Works like Turret, but a laser entry has only two values here: seconds with the beam on,
    // then seconds with it off.
    LaserCannon* Laser(engine::Vector2 pos, std::vector<LaserFireProperty> fire,
                       std::vector<TowerProperty> tower = {{1, 0, 0}}) {
        auto* c = TurretObject(pos, true)->AddComponent<LaserCannon>();
        c->towerPropertyList = std::move(tower);
        c->firePropertyList = std::move(fire);
        Activate(c);
        return c;
    }

    // A still ball (no gravity) that records the calls.
    FakeBall* StillBall(engine::Vector2 pos) {
        // Starts with zero velocity, and gravity is switched off afterwards, so the ball stays at
        // pos unless a test gives it a velocity.
        engine::GameObject* go = Shooter(pos, {0, 0});
        go->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        return go->AddComponent<FakeBall>();
    }

    // pos is the centre and size the full extent. A wall at y = -3 with height 0.5 therefore has
    // its top face at -2.75, which is where something coming from above meets it.
    engine::GameObject* Wall(engine::Vector2 pos, engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create("wall");
        go->SetTag("Wall");
        go->SetLayer(engine::ProjectSettings::NameToLayer("Wall"));
        go->transform()->SetPosition({pos.x, pos.y, 0});
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }
};

// ---- Records --------------------------------------------------------------------------------

TEST(TurretPropertyTest, ReadsFieldsAndRefusesBadTimes) {
    // The JSON keys are spelled exactly as the record's fields, including "Intervel". A key with
    // another spelling would not fill the field checked below.
    auto fire = nlohmann::json::parse(R"({"FireLastTime": 1, "FireIntervelTime": 0.25,
        "FireBulletNum": 3, "FireBulletAngle": 60, "FireWaitTime": 2})")
                    .get<FireProperty>();
    EXPECT_FLOAT_EQ(fire.FireIntervelTime, 0.25f);
    EXPECT_EQ(fire.FireBulletNum, 3);
    EXPECT_FLOAT_EQ(fire.FireWaitTime, 2);
    auto tower = nlohmann::json::parse(R"({"TowerRotateAngle": -90})").get<TowerProperty>();
    EXPECT_FLOAT_EQ(tower.TowerRotateAngle, -90);
    // A key left out of the JSON leaves its field at zero, and a negative angle is accepted,
    // unlike a negative time.
    EXPECT_FLOAT_EQ(tower.TowerRotateTime, 0);

    // Four kinds of bad input must throw: a negative time, a fractional bullet count, text where a
    // number belongs, and an array where an object belongs.
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"TowerWaitTime": -1})").get<TowerProperty>());
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"FireBulletNum": 1.5})").get<FireProperty>());
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"FireLastTime": "x"})").get<LaserFireProperty>());
    EXPECT_ANY_THROW(nlohmann::json::parse(R"([1, 2])").get<LaserFireProperty>());
}

// ---- Fans and bursts ------------------------------------------------------------------------

struct FanCase {
    int num;
    float angle;
    // Expected angles in degrees, one for each bullet index, measured from the barrel's direction.
    std::vector<float> offsets;
    // GoogleTest finds this friend by argument lookup and uses it to describe the parameter in its
    // output, in place of a raw byte dump.
    friend void PrintTo(const FanCase& c, std::ostream* os) {
        *os << c.num << " at " << c.angle << " degrees";
    }
};

// Needs no level, because FanOffset is called without a turret object.
class FanTest : public ::testing::TestWithParam<FanCase> {};

// The size check is an ASSERT because the loop after it indexes both lists together.
TEST_P(FanTest, OffsetsSpreadOverTheFan) {
    const FanCase& c = GetParam();
    std::vector<float> got;
    for (int i = 0; i < c.num; ++i) got.push_back(BulletCannon::FanOffset(i, c.num, c.angle));
    ASSERT_EQ(got.size(), c.offsets.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.offsets[i], 1e-4) << i;
}

// The fan runs from minus half the angle to plus half, with equal gaps. Four bullets over 60
// degrees leave three gaps of 20, giving -30, -10, 10 and 30. A single bullet goes straight ahead.
// With a count of zero or less the test's loop does not run, so the list stays empty.
INSTANTIATE_TEST_SUITE_P(Fans, FanTest,
                         ::testing::Values(FanCase{1, 60, {0}}, FanCase{2, 60, {-30, 30}},
                                           FanCase{3, 60, {-30, 0, 30}},
                                           FanCase{4, 60, {-30, -10, 10, 30}}, FanCase{0, 60, {}},
                                           FanCase{-2, 60, {}}));

// The entry lasts 1 s and is followed by 2 s of silence, so a new burst begins every 3 s. Bullets
// that hit nothing stay alive, which is why the count adds up across volleys.
TEST_F(TurretsTest, BurstFiresThreeVolleysThenFallsSilentThenStartsOver) {
    BulletCannon* c = Turret({0, 0}, {{1, 0.25f, 1, 0, 2}});
    engine::GameObject* go = c->gameObject();
    RunFor(0.05);
    EXPECT_EQ(CountBullets(go), 0);  // the first volley waits for the shoot animation
    RunFor(0.1);
    EXPECT_EQ(CountBullets(go), 1);
    RunFor(0.3);  // 0.45 s
    EXPECT_EQ(CountBullets(go), 2);
    RunFor(0.5);  // 0.95 s
    EXPECT_EQ(CountBullets(go), 3);
    RunFor(2.0);  // 2.95 s: still the silence
    EXPECT_EQ(CountBullets(go), 3);
    RunFor(0.2);  // 3.15 s: the next burst's first volley
    EXPECT_EQ(CountBullets(go), 4);
}

// Each entry takes 0.1 + 0.4 = 0.5 s, so the checks at 0.45, 0.95 and 1.45 s fall just before a
// switch. The counts grow by 1, 3 and 1, and the index goes 0, 1, 0.
TEST_F(TurretsTest, FireListIsWalkedInOrderAndRepeated) {
    // One volley of 1, one volley of 3, then again one volley of 1.
    BulletCannon* c = Turret({0, 0}, {{0.1f, 1, 1, 0, 0.4f}, {0.1f, 1, 3, 40, 0.4f}});
    engine::GameObject* go = c->gameObject();
    RunFor(0.45);
    EXPECT_EQ(CountBullets(go), 1);
    EXPECT_EQ(c->currentFirePropertyNo, 0);
    RunFor(0.5);
    EXPECT_EQ(CountBullets(go), 4);
    EXPECT_EQ(c->currentFirePropertyNo, 1);
    RunFor(0.5);
    EXPECT_EQ(CountBullets(go), 5);
    EXPECT_EQ(c->currentFirePropertyNo, 0);
}

// The 5 s wait keeps the turret from firing again by itself, so the later bullets come only from
// the direct FireVolley call.
TEST_F(TurretsTest, BulletsLeaveAlongTheBarrelsDownAxisAndPositiveOffsetsTurnClockwise) {
    BulletCannon* c = Turret({0, 0}, {{0.1f, 1, 1, 0, 5}});
    RunFor(0.1);
    std::vector<Bullet*> one = Bullets(c->gameObject());
    ASSERT_EQ(one.size(), 1u);
    engine::Vector2 v = one[0]->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, -5, 1e-4);
    EXPECT_EQ(one[0]->transform()->parent(), c->transform());
    // The trail simulates in the turret's space, so its particles are placed relative to the
    // turret and not to the moving bullet.
    auto* trail =
        one[0]->transform()->Find("trial")->gameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(trail->simulationSpace, engine::ParticleSystemSimulationSpace::Custom);
    EXPECT_EQ(trail->customSimulationSpace.Get(), c->transform());
    EXPECT_NEAR(one[0]->transform()->position().x, 0, 1e-4);
    const float y0 = one[0]->transform()->position().y;
    EXPECT_NEAR(y0, -0.65f, 0.1);  // at the bullet point, moved by at most a step or two
    RunFor(1.0);
    EXPECT_NEAR(one[0]->transform()->position().y, y0 - 5, 0.15);

    // A fan of two at 60 degrees: -30 turns to the right of "down", +30 to the left.
    c->currentFireProperty = {1, 1, 2, 60, 0};
    // Fires at once from the property set above, without waiting for the cycle. The two new
    // bullets come after the first in child order, at indexes 1 and 2.
    c->FireVolley();
    std::vector<Bullet*> all = Bullets(c->gameObject());
    ASSERT_EQ(all.size(), 3u);
    engine::Vector2 a = all[1]->GetComponent<engine::Rigidbody2D>()->velocity();
    engine::Vector2 b = all[2]->GetComponent<engine::Rigidbody2D>()->velocity();
    // Speed 5 turned by 30 degrees gives 5 * sin 30 = 2.5 sideways and 5 * cos 30 = 4.3301
    // downwards. The offset of -30 comes first, so this bullet goes right.
    EXPECT_NEAR(a.x, 2.5f, 1e-3);
    EXPECT_NEAR(a.y, -4.3301f, 1e-3);
    EXPECT_NEAR(b.x, -2.5f, 1e-3);
    EXPECT_NEAR(b.y, -4.3301f, 1e-3);
}

// Turning "down" (0, -1) by 90 degrees counter-clockwise gives (1, 0), so the whole speed of 5
// ends up on x. The tower is turned before the first volley leaves.
TEST_F(TurretsTest, RotatedTowerAimsTheBullets) {
    BulletCannon* c = Turret({0, 0}, {{0.1f, 1, 1, 0, 5}});
    c->CannonTowerGo->transform()->SetLocalEulerAngles({0, 0, 90});
    RunFor(0.1);
    std::vector<Bullet*> one = Bullets(c->gameObject());
    ASSERT_EQ(one.size(), 1u);
    engine::Vector2 v = one[0]->GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, 5, 1e-3);
    EXPECT_NEAR(v.y, 0, 1e-3);
}

// The only entry turns 90 degrees in 1 s without a wait, and each repeat starts from the angle
// reached. After 2.5 s that makes 225 degrees. The fire entry has zero bullets, so nothing is
// shot.
TEST_F(TurretsTest, TowerTurnsAQuarterEverySecondForEver) {
    BulletCannon* c = Turret({0, 0}, {{1, 1, 0, 0, 1}}, {{1, 90, 0}});
    engine::Transform* tower = c->CannonTowerGo->transform();
    RunFor(0.5);
    EXPECT_NEAR(tower->localEulerAngles().z, 45, 2);
    RunFor(2.0);  // 2.5 s: past half a turn
    EXPECT_NEAR(tower->localEulerAngles().z, 225, 2);
    RunFor(1.0);  // 3.5 s
    EXPECT_NEAR(tower->localEulerAngles().z, 315, 2);
    EXPECT_EQ(c->currentTowerPropertyNo, 0);
}

// Route entries are offsets from the current position and not absolute points: +2 and then -2
// brings the turret back to 0. With Repeat, half of the first leg is done again by 2.5 s, so x is
// 1. The route is set before activation, so this test does not use the Turret helper.
TEST_F(TurretsTest, TurretWalksItsRoute) {
    auto* c = TurretObject({0, 0}, false)->AddComponent<BulletCannon>();
    c->towerPropertyList = {{1, 0, 0}};
    c->firePropertyList = {{1, 1, 0, 0, 1}};
    c->MovePropertyList = {{{2, 0, 0}, 1, 0}, {{-2, 0, 0}, 1, 0}};
    c->loopType = LoopType::Repeat;
    Activate(c);
    RunFor(1.0);
    EXPECT_NEAR(c->transform()->position().x, 2, 0.1);
    RunFor(1.0);
    EXPECT_NEAR(c->transform()->position().x, 0, 0.1);
    RunFor(0.5);
    EXPECT_NEAR(c->transform()->position().x, 1, 0.1);
}

// ---- Bullets --------------------------------------------------------------------------------

TEST_F(TurretsTest, BulletBurstsOnAWallAndLeavesItsParticlesInTheLevel) {
    BulletCannon* c = Turret({0, 0}, {{0.1f, 1, 1, 0, 5}});
    // The top face is at -2.75. From the muzzle at -0.6 the bullet needs a little over 0.4 s at
    // speed 5, so the 0.6 s run below covers the hit.
    Wall({0, -3}, {4, 0.5f});
    RunFor(0.1);
    ASSERT_EQ(CountBullets(c->gameObject()), 1);
    RunFor(0.6);
    EXPECT_EQ(CountBullets(c->gameObject()), 0);
    EXPECT_EQ(CountNamed("bullet_hit"), 1);
    engine::GameObject* fx = engine::GameObject::Find("bullet_hit");
    ASSERT_NE(fx, nullptr);
    // The effect hangs on the turret's parent, so it outlives the bullet and does not move with
    // the turret.
    EXPECT_EQ(fx->transform()->parent(), c->transform()->parent());
    EXPECT_NEAR(fx->transform()->position().y, -2.85, 0.2);
}

TEST_F(TurretsTest, BulletIgnoresTagsThatDoNotBurstIt) {
    for (const char* tag : {"Wall", "Ball", "Shield", "Target", "ShockWave"})
        EXPECT_TRUE(Bullet::IsBurstTag(tag)) << tag;
    for (const char* tag : {"Bullet", "BulletCannon", "Coin", "Missile", ""})
        EXPECT_FALSE(Bullet::IsBurstTag(tag)) << tag;
}

// ---- Destruction ----------------------------------------------------------------------------

TEST_F(TurretsTest, BallDestroysBulletTurretWhichPaysAndBurstsItsBullets) {
    // The reward is multiplied by this ratio: the base of 3 coins becomes the 6 expected below.
    GM().currentCoinRatio = 2.0f;
    const int before = GM().GetCurrentCoin();
    BulletCannon* c = Turret({0, 0}, {{5, 0.2f, 1, 0, 1}});
    RunFor(0.5);
    // At least two bullets must be in flight, or the later checks that they all burst would prove
    // little.
    ASSERT_GE(CountBullets(c->gameObject()), 2);
    Shooter({-3, 0}, {10, 0});
    RunFor(0.5);
    EXPECT_TRUE(c->IsBroken());
    EXPECT_EQ(GM().GetCurrentCoin() - before, 6);
    EXPECT_EQ(CountBullets(c->gameObject()), 0);
    EXPECT_GE(CountNamed("bullet_hit"), 2);
    ASSERT_FALSE(App().impacts.empty());
    EXPECT_EQ(App().impacts.back(), TapticImpactType::Medium);
    EXPECT_EQ(CountNamed("fx"), 1);  // the hit effect
    // Its cycles stopped: no more bullets.
    RunFor(1.0);
    EXPECT_EQ(CountBullets(c->gameObject()), 0);
    // Tween ids are a prefix plus the turret's hash, so these checks concern this turret alone.
    EXPECT_FALSE(engine::TweenManager::IsTweening("FireSeq" + c->hash));
    EXPECT_FALSE(engine::TweenManager::IsTweening("GetCurrentTowerProperty" + c->hash));
}

// The first call pays 3 coins at ratio 1. The second must add nothing, because two contacts can
// reach the same turret.
TEST_F(TurretsTest, SecondHitOnADestroyedTurretPaysNothing) {
    GM().currentCoinRatio = 1.0f;
    BulletCannon* c = Turret({0, 0}, {{1, 1, 0, 0, 1}});
    const int before = GM().GetCurrentCoin();
    c->DestroySelf();
    c->DestroySelf();
    EXPECT_EQ(GM().GetCurrentCoin() - before, 3);
}

// The turret runs normally for 0.2 s before the pause, so the unbroken state comes from the pause
// and not from a missing set-up.
TEST_F(TurretsTest, ContactsDuringAPauseAreIgnored) {
    BulletCannon* c = Turret({0, 0}, {{1, 1, 0, 0, 1}});
    RunFor(0.2);
    GM().PauseGame();
    Shooter({-3, 0}, {10, 0});
    RunFor(0.5);
    EXPECT_FALSE(c->IsBroken());
}

TEST_F(TurretsTest, BallSlowsTimeWhenItPassesThroughATriggerTurret) {
    BulletCannon* b = Turret({0, 0}, {{1, 1, 0, 0, 1}});
    LaserCannon* l = Laser({0, 3}, {{1, 1}});
    RunFor(0.2);  // the base's delayed set-up subscribes to the cannon events
    GM().SetBallCannonStatus(true);
    // The ball cannon status switches the colliders of both kinds of turret to triggers, so a ball
    // overlaps them and is not bounced back.
    EXPECT_TRUE(b->collider2d->isTrigger());
    EXPECT_TRUE(l->collider2d->isTrigger());
    engine::GameObject* ball = Shooter({-3, 0}, {10, 0});
    ball->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    RunFor(0.25);
    EXPECT_TRUE(b->IsBroken());
    EXPECT_LT(engine::Time::timeScale(), 0.5f);
    // The ball goes through: it ends up past the turret.
    RunFor(1.5);
    EXPECT_GT(ball->transform()->position().x, 0.5f);
    GM().SetBallCannonStatus(false);
    // The laser turret was not hit, so it can show that ending the status makes the collider solid
    // again.
    EXPECT_FALSE(l->collider2d->isTrigger());
}

// The ball's hit holds the slow motion at 0.2 for half a second of real time, then restores
// it, for both kinds of turret.
TEST_F(TurretsTest, BallHitHoldsTheSlowMotionForHalfARealSecond) {
    for (bool laser : {false, true}) {
        SCOPED_TRACE(laser ? "laser" : "bullet");
        // Clears any slow motion before each round, so the second turret also starts at scale 1.
        GM().TimeScaleNormal(TimeScalePriority::System);
        if (laser)
            Laser({0, 0}, {{1, 1}});
        else
            Turret({0, 0}, {{1, 1, 0, 0, 1}});
        RunFor(0.2);
        GM().SetBallCannonStatus(true);  // the ball passes through a trigger turret
        Shooter({-3, 0}, {10, 0})->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        // Steps one frame at a time to catch the frame of the hit, so the half second below is
        // measured from there. The limit of 60 frames ends the loop if the ball misses, and the
        // ASSERT then reports it.
        int frames = 0;
        while (engine::Time::timeScale() == 1.f && frames++ < 60) Frames(1);
        ASSERT_EQ(engine::Time::timeScale(), 0.2f) << "the ball reached the turret";
        // At 0.45 s the hold is still on, and at 0.55 s it is over. The run time is real time;
        // scaled by 0.2 it would advance the game only about 0.1 s.
        RunFor(0.45);
        EXPECT_EQ(engine::Time::timeScale(), 0.2f);
        EXPECT_EQ(GM().currentTimeScalePriority, TimeScalePriority::Item);
        RunFor(0.1);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(GM().currentTimeScalePriority, TimeScalePriority::None);
        GM().SetBallCannonStatus(false);
    }
}

// The coin count is read before the shot, so an unchanged value shows that this kind of hit gives
// no reward.
TEST_F(TurretsTest, LaserTurretIsDestroyedByPlayerShotsAndPaysNothing) {
    LaserCannon* l = Laser({0, 0}, {{1, 1}});
    RunFor(0.2);
    const int before = GM().GetCurrentCoin();
    engine::GameObject* shot = Shooter({-3, 0}, {10, 0}, "PlayerBullet");
    shot->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    RunFor(0.5);
    EXPECT_TRUE(l->IsBroken());
    EXPECT_FALSE(l->isLaserOn);
    EXPECT_EQ(GM().GetCurrentCoin(), before);
    // Both end points drop to zero, which leaves a beam of no length and so nothing to see.
    ASSERT_EQ(l->linePositions.size(), 2u);
    EXPECT_EQ(l->linePositions[0], engine::Vector3(0, 0, 0));
    EXPECT_EQ(l->linePositions[1], engine::Vector3(0, 0, 0));
}

// ---- Laser ----------------------------------------------------------------------------------

TEST_F(TurretsTest, LaserBeamHitsTheBallEveryFrameWhileOn) {
    // One second on and one second off make a 2 s cycle. The checks come at 0.5 s (on), 1.1 s and
    // 1.6 s (off) and 2.6 s (on again).
    LaserCannon* l = Laser({0, 0}, {{1, 1}});
    FakeBall* ball = StillBall({0, -4});
    RunFor(0.5);
    EXPECT_TRUE(l->isLaserOn);
    // At least 25 calls in half a second can only come from repeated checks, not from one check
    // per firing.
    EXPECT_GE(ball->dieChecks, 25);
    engine::LineRenderer* line = l->laserRender.Get();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(0).y, -0.6f, 1e-3);
    EXPECT_NEAR(line->GetPosition(1).y, -3.7f, 1e-2);  // the ball's top
    engine::GameObject* glow = l->laserParticle->gameObject();
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_NEAR(glow->transform()->position().y, -3.7f, 1e-2);

    RunFor(0.6);  // 1.1 s: the beam is off
    EXPECT_FALSE(l->isLaserOn);
    // The count is stored once the beam is off, so any later CheckDie call would show up as a
    // difference.
    const int checks = ball->dieChecks;
    RunFor(0.5);
    EXPECT_EQ(ball->dieChecks, checks);
    EXPECT_EQ(line->GetPosition(0), engine::Vector3(0, 0, 0));
    EXPECT_EQ(line->GetPosition(1), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(glow->activeSelf());

    RunFor(1.0);  // 2.1 s: on again
    EXPECT_TRUE(l->isLaserOn);
    EXPECT_GT(ball->dieChecks, checks);
}

// The wall's top face is at -2 + 0.25 = -1.75. The beam has to end there, and the ball behind it
// at -4 is not checked at all.
TEST_F(TurretsTest, WallsSheltersTheBallFromTheBeam) {
    LaserCannon* l = Laser({0, 0}, {{5, 1}});
    FakeBall* ball = StillBall({0, -4});
    Wall({0, -2}, {4, 0.5f});
    RunFor(0.5);
    EXPECT_TRUE(l->isLaserOn);
    EXPECT_EQ(ball->dieChecks, 0);
    EXPECT_NEAR(l->laserRender->GetPosition(1).y, -1.75f, 1e-2);
}

// With nothing hit there is no end point to light up, so the glow object stays inactive although
// the beam is on.
TEST_F(TurretsTest, BeamThatMeetsNothingIsDrawnToItsFullLength) {
    LaserCannon* l = Laser({0, 0}, {{5, 1}});
    RunFor(0.2);
    EXPECT_NEAR(l->laserRender->GetPosition(1).y, -0.6f - LaserCannon::kLaserLength, 0.01);
    EXPECT_FALSE(l->laserParticle->gameObject()->activeSelf());
}

// ---- Templates ------------------------------------------------------------------------------

TEST_F(TurretsTest, TurretFromATemplateReadsItsPatternsAndFires) {
    WritePrefab("Entities/Prefabs/object/turret", R"({"name": "turret", "tag": "BulletCannon",
        "layer": "BulletCannon",
        "components": [{"type": "BoxCollider2D"},
          {"type": "BulletCannon", "bulletSpeed": 8,
           "towerPropertyList": [{"TowerRotateTime": 1, "TowerRotateAngle": 0, "TowerWaitTime": 0}],
           "firePropertyList": [{"FireLastTime": 0.1, "FireIntervelTime": 1, "FireBulletNum": 3,
                                 "FireBulletAngle": 60, "FireWaitTime": 1}]}],
        "children": [{"name": "CannonTower", "children": [{"name": "GunBarrel",
          "children": [{"name": "BulletPoint"}]}]}]})");
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Entities/Prefabs/object/turret");
    ASSERT_TRUE(prefab);
    engine::GameObject* go =
        engine::Instantiate(prefab->Root(), engine::GameObject::Find("currentLevel")->transform());
    auto* c = go->GetComponent<BulletCannon>();
    ASSERT_NE(c, nullptr);
    // The muzzle is already found right after instantiation, before a frame has run.
    EXPECT_TRUE(c->BulletPointGo);
    // The hash is the object's instance id as text, which keeps the tween ids of two turrets
    // apart.
    EXPECT_EQ(c->hash, std::to_string(go->GetInstanceID()));
    RunFor(0.1);
    std::vector<Bullet*> fan = Bullets(go);
    ASSERT_EQ(fan.size(), 3u);
    // The template's speed of 8 replaces the 5 seen in the other tests. The length is compared
    // because the first bullet of the fan flies at an angle.
    EXPECT_NEAR(glm::length(fan[0]->GetComponent<engine::Rigidbody2D>()->velocity()), 8, 1e-3);
}

// The capture is opened before the file is written and loaded, so it sees the message whenever it
// is logged. The log must name both the file and the field.
TEST_F(TurretsTest, BadPatternInATemplateIsReportedWithItsFile) {
    engine::LogCapture capture;
    WritePrefab("Entities/Prefabs/object/badTurret",
                R"({"name": "t", "components": [{"type": "LaserCannon",
                      "firePropertyList": [{"FireLastTime": -1}]}]})");
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Entities/Prefabs/object/badTurret");
    EXPECT_TRUE(capture.Contains("badTurret"));
    EXPECT_TRUE(capture.Contains("FireLastTime"));
}

TEST_F(TurretsTest, LevelGoingAwayStopsTheTurretsCycles) {
    BulletCannon* b = Turret({0, 0}, {{1, 0.2f, 1, 0, 1}});
    LaserCannon* l = Laser({0, 3}, {{1, 1}});
    // The hashes are copied as strings, because the turrets are gone by the time the ids are
    // checked.
    const std::string bh = b->hash, lh = l->hash;
    RunFor(0.2);
    // Both fire tweens must be running first, or their absence at the end would prove nothing.
    ASSERT_TRUE(engine::TweenManager::IsTweening("FireBullet" + bh));
    ASSERT_TRUE(engine::TweenManager::IsTweening("FireBullet" + lh));
    engine::Destroy(engine::GameObject::Find("currentLevel"));
    // Gives the destruction time to finish before the tweens are looked up.
    Frames(2);
    for (const std::string& h : {bh, lh})
        for (const char* prefix : {"GetCurrentTowerProperty", "FireBullet", "FireSeq", "Move"})
            EXPECT_FALSE(engine::TweenManager::IsTweening(prefix + h)) << prefix;
}

// ---- Ball cannon ----------------------------------------------------------------------------

TEST_F(TurretsTest, BallCannonCatchesTheBallUnlessPaused) {
    engine::GameObject* go = Place("cannon", {0, 0});
    go->SetTag("Cannon");
    // The cannon has to be a trigger, so the ball enters it and is not pushed away.
    go->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* cannon = go->AddComponent<Cannon>();
    Activate(cannon);
    EXPECT_TRUE(cannon->mNormalNoise);

    GM().PauseGame();
    FakeBall* paused = StillBall({-2, 0});
    paused->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    RunFor(0.3);
    EXPECT_TRUE(paused->cannons.empty());
    // The first ball is removed before the game resumes, so it cannot touch the cannon later and
    // disturb the second half.
    engine::Destroy(paused->gameObject());
    GM().ResumeGame();
    Frames(1);

    FakeBall* ball = StillBall({-2, 0});
    ball->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    RunFor(0.3);
    // The ball covers the two units in about 0.2 s and must be reported exactly once.
    ASSERT_EQ(ball->cannons.size(), 1u);
    EXPECT_EQ(ball->cannons[0], cannon);
}

}  // namespace
}  // namespace slingball::test
