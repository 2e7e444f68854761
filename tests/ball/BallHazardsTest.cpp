/*
 * Checks what harms the ball, what saves it, and how it is frozen, shot, teleported, killed,
 * reborn and posed at the finish. The shared fixture builds the scene, counts the ball's events,
 * and offers one call for striking it with a chosen hazard; small fake components stand in for the
 * followers' protections. Hazards mostly strike by direct calls, while the contact, cannon and
 * teleporter tests also go through physics. Table-driven tests share one body per topic, and their
 * rows state the expected outcome. Most timed checks look shortly before and shortly after a
 * limit, so the run times in a test add up and cannot be changed one by one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ball/BallControl.h"
#include "ball/BallProtections.h"
#include "ball/HandlePanel.h"
#include "core/SampleSound2D.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "level/Cannon.h"
#include "level/Delivery.h"
#include "platform/GameApplication.h"
#include "tests/ball/BallFixture.h"

namespace slingball::test {
namespace {

using engine::GameObject;
using engine::Vector2;

// A facade that records the haptic pulses asked for.
class HapticLog : public GameApplication {
public:
    // Kept in the order of the calls, so a test can tell a first pulse from later ones; tests
    // clear it to drop the pulses of their preparation.
    std::vector<TapticImpactType> impacts;
    void TapticImpact(TapticImpactType type) override { impacts.push_back(type); }
    // Ignores order and number, for tests where other pulses may be mixed in.
    bool Had(TapticImpactType type) const {
        return std::find(impacts.begin(), impacts.end(), type) != impacts.end();
    }
};

// Stand-ins for the skill followers' protections.
class FakeLives : public engine::Component, public ExtraLifeSource {
public:
    // A life is consumed by LifeAdd() without a lower bound, so the ball has to ask CanLifeAdd()
    // first. A count left too low would show that a life was spent where none was due.
    int lives = 0;
    bool CanLifeAdd() override { return lives > 0; }
    void LifeAdd() override { --lives; }
};

// Never runs out, unlike a life, and counts how often it was used. The count shows whether the
// ball really went through this protection or was spared for another reason.
class FakeThornImmunity : public engine::Component, public ThornImmunitySource {
public:
    int uses = 0;
    bool CanImmuneThorn() override { return true; }
    void ImmnueThorn() override { ++uses; }
};

// The counterpart for water. It is a separate type, so a test can give one immunity and check that
// it does not answer for the other hazard.
class FakeWaterImmunity : public engine::Component, public WaterImmunitySource {
public:
    int uses = 0;
    bool CanImmuneWater() override { return true; }
    void ImmnueWater() override { ++uses; }
};

// Names the ways to harm the ball; Hit() maps each to the ball's own entry point.
enum class Hazard { Thorn, Bullet, Laser, Water, Fail };

// The ball with the camera rig, the follower container (followers without protections until a
// test gives them one), the rocker, and an asset root holding the bomb camera's shake profile.
class BallHazardsTest : public BallFixture {
protected:
    // Points the engine at a temporary folder, so asset lookups in these tests see just what
    // SetUp() writes there.
    std::filesystem::path AssetRoot() const override { return mAssets.Path(); }

    void SetUp() override {
        // Written before the base SetUp() runs, so the profile is already in the folder when the
        // world comes up. The death test recognises it by its amplitude of 0.4.
        mAssets.Write("Camera/CameraNoise.noise.json", R"({"amplitude": 0.4, "frequency": 6})");
        BallFixture::SetUp();
        app = GameObject::Create("app")->AddComponent<HapticLog>();
        // Rig and followers have to exist before MakeBall(), because the ball looks for them when
        // it is made.
        rig = MakeCameras();
        followers = MakeFollowerContainer();
        panel = MakeRocker();
        ball = MakeBall();
        // Without drag a launched ball keeps its 10 units per second, so positions and times in
        // the tests can be worked out exactly.
        ball->ballRigid->SetDrag(0);
        ball->RollingEvent.Add([this] { ++rolling; });
        ball->DieEvent.Add([this](bool dead) { dieEvents.push_back(dead); });
        ball->IceEvent.Add([this] { ++iceEvents; });
        ball->IdleEvent.Add([this] { ++idleEvents; });
        ball->DanceEvent.Add([this] { ++danceEvents; });
        GM().OnLevelFinish.Add([this] { ++finishes; });
        // The first frame lets the ball subscribe to the rocker. Without it, the first press of a
        // test would reach nobody.
        Step();
    }

    void Press() { panel->OnRockerPointerDown(nullptr, {0, 0}); }
    void Drag(Vector2 to) { panel->OnRockerDraging(nullptr, to); }
    void Release() { panel->OnRockerDragEnd(nullptr, {0, 0}); }
    // A whole touch in one frame: press, drag (right by default), release.
    void Launch(Vector2 drag = {50, 0}) {
        // Takes no game time, as no step runs in between. It also starts the sub level, which
        // matters to hazard tests: a laser leaves the ball alone before the first launch.
        Press();
        Drag(drag);
        Release();
    }

    template <class T>
    T* Give(const char* follower) {
        // Puts a fake protection on the named follower and returns it for later checks. The name
        // must be one of the objects made by MakeFollowerContainer(), as the lookup result is used
        // unchecked.
        return followers->transform()->Find(follower)->gameObject()->AddComponent<T>();
    }
    // Calls the ball directly, without contact or step, so two hazards can strike within the same
    // frame. The laser has no method of its own on the ball and goes through CheckDie().
    void Hit(Hazard h) {
        switch (h) {
            case Hazard::Thorn:
                ball->TouchThorn();
                break;
            case Hazard::Bullet:
                ball->TouchBullet();
                break;
            case Hazard::Laser:
                ball->CheckDie();
                break;
            case Hazard::Water:
                ball->DropInWater();
                break;
            case Hazard::Fail:
                ball->Die();
                break;
        }
    }

    GameObject* Camera(const char* name) const {
        // Also finds a camera that is switched off, which the tests rely on when they check that
        // one is inactive.
        return rig->transform()->Find(name)->gameObject();
    }
    std::string State() const { return ball->animator->GetCurrentStateName(); }
    Vector2 Velocity() const { return ball->ballRigid->velocity(); }
    Vector2 Position() const { return Vector2(ball->transform()->position()); }
    static bool Sounded(const std::string& key) {
        return SampleSound2D::sSoundKeys().count(key) > 0;
    }

    // A static box tagged `tag` centred at `center`.
    static GameObject* Block(Vector2 center, Vector2 size, const std::string& tag, bool trigger) {
        // Reuses the wall and changes its tag, but not its layer. The obstacle therefore collides
        // as a wall does, and the ball's reaction depends on the tag.
        GameObject* go = Wall(center, size);
        go->SetTag(tag);
        go->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(trigger);
        return go;
    }
    // A ball cannon at `at` turned by `angle` degrees about z; with a trigger box when it is to
    // catch the ball through physics.
    static Cannon* MakeCannon(Vector2 at, float angle, bool trigger = false) {
        // Without a trigger the cannon is a bare object that cannot catch the ball by itself, so
        // the test calls TouchCannon(). With one, flying into its box is enough.
        GameObject* go =
            trigger ? Block(at, {1, 1}, "Untagged", true) : GameObject::Create("cannon");
        go->SetName("cannon");
        go->transform()->SetPosition({at.x, at.y, 0});
        // The angle turns counter-clockwise from straight up, so 90 makes the cannon point left.
        // Position and rotation are set before the component is added.
        go->transform()->SetRotation(engine::QuaternionFromZ(angle));
        return go->AddComponent<Cannon>();
    }

    // A member, so that the folder exists for the whole test and not just during SetUp().
    testing_support::TempDir mAssets;
    HapticLog* app = nullptr;
    GameObject* rig = nullptr;
    GameObject* followers = nullptr;
    HandlePanel* panel = nullptr;
    BallControl* ball = nullptr;
    int rolling = 0, iceEvents = 0, idleEvents = 0, danceEvents = 0, finishes = 0;
    // Collects true for a death and false for a rebirth, so one comparison checks both the number
    // and the order of the events.
    std::vector<bool> dieEvents;
};

// ---- The saving ladder --------------------------------------------------------------------------

struct LadderCase {
    // Also used as the test's name suffix, so it must be unique in its table and hold only
    // characters that GoogleTest allows in a name.
    const char* name;
    Hazard hazard;
    bool thornImmunity, waterImmunity;
    int lives;
    // After the hazard struck twice in one frame:
    bool dies;
    // A pointer to a member, so that a row can name the flag itself. It is null in rows where the
    // ball survives.
    bool GameManager::*cause;  // the flag a death sets
    int thornUses, waterUses;
    int livesLeft;
    // True in the rows where a life was spent, since a used life brings invincibility and an
    // immunity does not.
    bool invincible;
    // Found by GoogleTest through the argument's type; without it a failure would print the raw
    // bytes of the row.
    friend void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.name; }
};

class BallLadderTest : public BallHazardsTest, public testing::WithParamInterface<LadderCase> {};

// Strikes twice to tell the protections apart. With two lives, the first thorn takes one (2 to 1)
// and makes the ball invincible, so the second takes none. With thorn immunity, both strikes use
// the immunity and the life stays at 1.
TEST_P(BallLadderTest, FirstMatchingProtectionSavesTheBall) {
    const LadderCase& c = GetParam();
    // Null stands for a follower without protection, and the checks below then count its uses as
    // 0.
    FakeThornImmunity* thorn =
        c.thornImmunity ? Give<FakeThornImmunity>("SkillImmuneThorn") : nullptr;
    FakeWaterImmunity* water =
        c.waterImmunity ? Give<FakeWaterImmunity>("SkillFlyInWater") : nullptr;
    FakeLives* lives = c.lives > 0 ? Give<FakeLives>("SkillLifeAdd") : nullptr;
    if (lives) lives->lives = c.lives;
    // Needed for the laser rows, since a laser does nothing before the first launch.
    Launch();
    ASSERT_TRUE(GM().mIsLevelStart);

    Hit(c.hazard);
    // No step runs between the two strikes, so the invincibility gained from a life cannot have
    // run out yet.
    Hit(c.hazard);

    EXPECT_EQ(ball->isDie, c.dies);
    EXPECT_EQ(GM().mIsLevelFail, c.dies);
    EXPECT_EQ(GM().mBigLevelDieTime, c.dies ? 1 : 0);  // a dead ball is not killed again
    // Compares all three flags with the row, so a death that also set a wrong cause would fail
    // here.
    for (bool GameManager::*flag :
         {&GameManager::isThornKill, &GameManager::isEnemyKill, &GameManager::isDropWater})
        EXPECT_EQ(GM().*flag, c.dies && flag == c.cause);
    EXPECT_EQ(ball->isTouchThorn, c.dies && c.hazard == Hazard::Thorn);
    EXPECT_EQ(quiet.Count("TouchThorn"), c.dies && c.hazard == Hazard::Thorn ? 1 : 0);
    EXPECT_EQ(thorn ? thorn->uses : 0, c.thornUses);
    EXPECT_EQ(water ? water->uses : 0, c.waterUses);
    EXPECT_EQ(lives ? lives->lives : 0, c.livesLeft);
    EXPECT_EQ(ball->isInvincible, c.invincible);
    EXPECT_EQ(ball->isStartCountInvincible, c.invincible);  // an extra life's 0.5 s run at once
}

// Short names that keep the table below readable; the contact table uses them as well.
constexpr bool GameManager::*kThornKill = &GameManager::isThornKill;
constexpr bool GameManager::*kEnemyKill = &GameManager::isEnemyKill;
constexpr bool GameManager::*kDropWater = &GameManager::isDropWater;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Hazards, BallLadderTest,
    testing::Values(
        // name, hazard, thorn immunity, water immunity, lives
        //     -> dies, cause, thorn uses, water uses, lives left, invincible
        LadderCase{"ThornKills", Hazard::Thorn, false, false, 0, true, kThornKill, 0, 0, 0, false},
        LadderCase{"BulletKills", Hazard::Bullet, false, false, 0, true, kEnemyKill, 0, 0, 0, false},
        LadderCase{"LaserKills", Hazard::Laser, false, false, 0, true, kEnemyKill, 0, 0, 0, false},
        LadderCase{"WaterDrowns", Hazard::Water, false, false, 0, true, kDropWater, 0, 0, 0, false},
        // Immunities are reusable and come before a life.
        LadderCase{"ThornImmunityEveryTime", Hazard::Thorn, true, false, 1, false, nullptr, 2, 0, 1, false},
        LadderCase{"WaterImmunityEveryTime", Hazard::Water, false, true, 1, false, nullptr, 0, 2, 1, false},
        // Each immunity covers its own hazard only; bullets and lasers have none.
        LadderCase{"BulletIgnoresImmunities", Hazard::Bullet, true, true, 0, true, kEnemyKill, 0, 0, 0, false},
        LadderCase{"ThornIgnoresWaterImmunity", Hazard::Thorn, false, true, 0, true, kThornKill, 0, 0, 0, false},
        // A life is used once; the second hit falls in its invincibility.
        LadderCase{"ThornUsesALife", Hazard::Thorn, false, true, 2, false, nullptr, 0, 0, 1, true},
        LadderCase{"WaterUsesALife", Hazard::Water, true, false, 2, false, nullptr, 0, 0, 1, true},
        LadderCase{"BulletUsesALife", Hazard::Bullet, false, false, 1, false, nullptr, 0, 0, 0, true},
        LadderCase{"LaserUsesALife", Hazard::Laser, true, true, 1, false, nullptr, 0, 0, 0, true}),
    [](const testing::TestParamInfo<LadderCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(BallHazardsTest, ExtraLifeInvincibilityLastsHalfASecondOfGameTime) {
    // The strike at 0.4 s must not restart the time. If it did, protection would last until 0.9 s,
    // but at 0.6 s it has to be gone and the next thorn has to kill.
    Give<FakeLives>("SkillLifeAdd")->lives = 1;
    Launch();
    ball->TouchThorn();
    ASSERT_TRUE(ball->isInvincible);
    RunFor(0.4);
    ball->TouchThorn();
    EXPECT_TRUE(ball->isInvincible);
    EXPECT_FALSE(ball->isDie);
    RunFor(0.2);
    EXPECT_FALSE(ball->isInvincible);
    ball->TouchThorn();
    EXPECT_TRUE(ball->isDie);
}

TEST_F(BallHazardsTest, InvincibilityRunsOnScaledTime) {
    ball->Invincible();
    ball->StartCountInvincible();
    // At half speed the 0.5 s of protection take 1 s of real time: 0.9 s gives 0.45 s, and the
    // further 0.2 s bring it to 0.55 s.
    GM().TimeScale(0.5f, TimeScalePriority::Item);
    RunFor(0.9);  // 0.45 s of game time
    EXPECT_TRUE(ball->isInvincible);
    RunFor(0.2);
    EXPECT_FALSE(ball->isInvincible);
    EXPECT_FALSE(ball->isStartCountInvincible);
}

TEST_F(BallHazardsTest, InvincibleAnimationEventHoldsTheTimerUntilCounted) {
    ball->StartCountInvincible();  // not invincible: nothing to count
    EXPECT_FALSE(ball->isStartCountInvincible);
    ball->Invincible();
    EXPECT_TRUE(ball->isInvincible);
    EXPECT_FALSE(ball->isStartCountInvincible);
    // Far longer than the protection would last once counted, which shows that being invincible
    // alone does not start the countdown.
    RunFor(2);
    EXPECT_TRUE(ball->isInvincible);
    ball->StartCountInvincible();
    RunFor(0.6);
    EXPECT_FALSE(ball->isInvincible);
}

// ---- Hazards that do nothing --------------------------------------------------------------------

struct IgnoredCase {
    const char* name;
    Hazard hazard;
    // Conditions to set up before the strike. The first one spares the ball when it is false, the
    // other two when they are true.
    bool launched, targetsDown, invincible;
    friend void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }
};

class BallIgnoredHazardTest : public BallHazardsTest,
                              public testing::WithParamInterface<IgnoredCase> {};

// Being unharmed is more than being alive: the ball must also keep its velocity, stay in the
// physics and the idle state, and send no death event.
TEST_P(BallIgnoredHazardTest, BallIsUnharmedAndRollsOn) {
    const IgnoredCase& c = GetParam();
    if (c.launched) Launch();
    if (c.targetsDown) GM().DestroyTargetNoAni();
    if (c.invincible) ball->Invincible();
    // Taken after the preparation, because the ball rests in the row without a launch and moves at
    // 10 in the others.
    const Vector2 before = Velocity();

    Hit(c.hazard);

    EXPECT_FALSE(ball->isDie);
    EXPECT_FALSE(ball->isInWaterDie);
    EXPECT_FALSE(GM().isThornKill || GM().isEnemyKill || GM().isDropWater);
    EXPECT_EQ(GM().mBigLevelDieTime, 0);
    EXPECT_EQ(State(), "ball@Idle");
    EXPECT_TRUE(ball->ballRigid->simulated());
    EXPECT_EQ(Velocity(), before);
    EXPECT_TRUE(dieEvents.empty());
}

// The invincible rows launch first and leave the target standing, so nothing but the invincibility
// can be what spares the ball.
INSTANTIATE_TEST_SUITE_P(
    Hazards, BallIgnoredHazardTest,
    testing::Values(
        // name, hazard, launched, targets down, invincible
        IgnoredCase{"LaserBeforeTheFirstLaunch", Hazard::Laser, false, false, false},
        IgnoredCase{"LaserAfterTheLastTarget", Hazard::Laser, true, true, false},
        IgnoredCase{"WaterAfterTheLastTarget", Hazard::Water, true, true, false},
        IgnoredCase{"DeathAfterTheLastTarget", Hazard::Fail, true, true, false},
        IgnoredCase{"ThornWhileInvincible", Hazard::Thorn, true, false, true},
        IgnoredCase{"BulletWhileInvincible", Hazard::Bullet, true, false, true},
        IgnoredCase{"LaserWhileInvincible", Hazard::Laser, true, false, true},
        IgnoredCase{"WaterWhileInvincible", Hazard::Water, true, false, true}),
    [](const testing::TestParamInfo<IgnoredCase>& info) { return std::string(info.param.name); });

// ---- Contacts -----------------------------------------------------------------------------------

struct ContactCase {
    const char* name;
    const char* tag;
    bool trigger;
    // Doubles as the expected outcome: null means that the ball has to survive the contact.
    bool GameManager::*cause;  // none: unharmed
    friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
};

class BallContactTest : public BallHazardsTest, public testing::WithParamInterface<ContactCase> {};

// The obstacle is 1 wide and centred at x = 2, so its face is at 1.5 and the ball, with radius
// 0.3, meets it at 1.2. At 10 units per second that takes 0.12 s, well within the 0.4 s run.
TEST_P(BallContactTest, ThornsAndBulletsReachTheLadderThroughTheirContacts) {
    const ContactCase& c = GetParam();
    Block({2, 0}, {1, 4}, c.tag, c.trigger);
    Launch();
    RunFor(0.4);
    EXPECT_EQ(ball->isDie, c.cause != nullptr);
    EXPECT_EQ(GM().mIsLevelFail, c.cause != nullptr);
    // Applying a null member pointer is undefined behaviour, so the flag is read only in the rows
    // that name one.
    if (c.cause) {
        EXPECT_TRUE(GM().*c.cause);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, BallContactTest,
    testing::Values(
        // name, tag, trigger -> cause of death
        ContactCase{"ThornTrigger", "Thorn", true, kThornKill},
        ContactCase{"ThornCollision", "Thorn", false, kThornKill},
        ContactCase{"BulletTrigger", "Bullet", true, kEnemyKill},
        ContactCase{"BulletCollision", "Bullet", false, nullptr},  // a bullet harms by its trigger
        ContactCase{"Wall", "Wall", false, nullptr}),
    [](const testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

TEST_F(BallHazardsTest, ThornCollisionTapsLightly) {
    Block({2, 0}, {1, 4}, "Thorn", false);
    Launch();
    app->impacts.clear();  // the press tapped too
    RunFor(0.4);
    ASSERT_TRUE(ball->isDie);
    ASSERT_FALSE(app->impacts.empty());
    // Looks at the first pulse alone, because the death clip adds its own pulse 0.2 s after the
    // contact.
    EXPECT_EQ(app->impacts.front(), TapticImpactType::Light);  // then the death's shake
}

// ---- Ice ----------------------------------------------------------------------------------------

TEST_F(BallHazardsTest, IceWarnsFreezesAndThenLeavesTheBallAlone) {
    // Follows one ball through warning (1 s), frozen (2 s) and cooling down (2 s). Each run adds
    // to the last: the checks fall at about 0.95 and 1.05 s, then 2.9 and 3.05 s, then 4.9 and
    // 5.05 s.
    Launch({0, 50});  // moving up at 10
    engine::ParticleSystem* warning = ball->mPreIceParticle.Get();
    ASSERT_NE(warning, nullptr);

    ball->PrepareIce();
    EXPECT_TRUE(ball->isPrepareIce);
    EXPECT_TRUE(warning->isPlaying());
    RunFor(0.5);
    // Still moving; a release during the warning ends the touch but launches nothing.
    Press();
    Drag({50, 0});
    Release();
    // The drag pointed right, so a launch would have shown up as a sideways velocity. The ball
    // still flies up at its old speed.
    EXPECT_NEAR(Velocity().y, 10.0f, 1e-3f);
    EXPECT_NEAR(Velocity().x, 0.0f, 1e-3f);
    EXPECT_FALSE(ball->isTouch);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    RunFor(0.45);
    EXPECT_TRUE(ball->isPrepareIce);
    EXPECT_FALSE(ball->isIce);

    RunFor(0.1);  // 1 s after the touch of ice
    EXPECT_TRUE(ball->isIce);
    EXPECT_FALSE(ball->isPrepareIce);
    EXPECT_EQ(Velocity(), Vector2(0, 0));
    // A frozen ball is taken out of the physics, so nothing can push it while the ice holds.
    EXPECT_FALSE(ball->ballRigid->simulated());
    EXPECT_TRUE(ball->mIceGo->activeSelf());
    EXPECT_FALSE(warning->isPlaying());
    EXPECT_EQ(iceEvents, 1);
    EXPECT_TRUE(GM().isIced);
    const Vector2 frozenAt = Position();
    ball->PrepareIce();  // ignored while frozen
    RunFor(1.85);
    EXPECT_TRUE(ball->isIce);
    EXPECT_EQ(Position(), frozenAt);

    RunFor(0.15);  // 2 s frozen
    EXPECT_FALSE(ball->isIce);
    EXPECT_TRUE(ball->isIceCoolDown);
    EXPECT_TRUE(ball->ballRigid->simulated());
    // Thawing brings the ball back into the physics but does not restore the speed it had before
    // the ice.
    EXPECT_EQ(Velocity(), Vector2(0, 0));
    EXPECT_FALSE(ball->mIceGo->activeSelf());
    EXPECT_TRUE(ball->mIceParticleGo->activeSelf());
    EXPECT_EQ(idleEvents, 1);
    ball->PrepareIce();  // ice has no effect while cooling down
    EXPECT_FALSE(ball->isPrepareIce);
    RunFor(1.85);
    EXPECT_TRUE(ball->isIceCoolDown);

    RunFor(0.15);  // 2 s of cooling down
    EXPECT_FALSE(ball->isIceCoolDown);
    ball->PrepareIce();
    EXPECT_TRUE(ball->isPrepareIce);
}

TEST_F(BallHazardsTest, IceTimesRunOnScaledTime) {
    // At half speed all limits take twice as long. In game time the checks fall at 0.95 and 1.05 s
    // around the freeze, and at 2.95 and 3.05 s around the thaw.
    GM().TimeScale(0.5f, TimeScalePriority::Item);
    ball->PrepareIce();
    RunFor(1.9);  // 0.95 s of game time
    EXPECT_TRUE(ball->isPrepareIce);
    RunFor(0.2);
    EXPECT_TRUE(ball->isIce);
    RunFor(3.8);
    EXPECT_TRUE(ball->isIce);
    RunFor(0.2);
    EXPECT_TRUE(ball->isIceCoolDown);
}

// ---- Cannon ride --------------------------------------------------------------------------------

TEST_F(BallHazardsTest, CannonHoldsTheBallThenShootsItAlongItsUpAxis) {
    // The expected shot is the cannon's up axis turned by the angle, (-sin, cos): 90 degrees gives
    // (-1, 0), and 45 gives about (-0.707, 0.707).
    struct Case {
        float angle;
        Vector2 direction;
    };
    const Case cases[] = {{0, {0, 1}},
                          {90, {-1, 0}},
                          {180, {0, -1}},
                          {270, {1, 0}},
                          {45, {-0.70710678f, 0.70710678f}}};
    Launch();
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // Each case has its own cannon 20 units further on, so the position check also proves that
        // the ball was moved into the new one.
        x += 20;
        Cannon* cannon = MakeCannon({x, 5}, c.angle);
        ball->TouchCannon(cannon);
        EXPECT_TRUE(ball->isInCannon);
        EXPECT_EQ(ball->currentSpeed, 0);
        EXPECT_NEAR(glm::distance(Position(), Vector2(x, 5)), 0.0f, 1e-4f);
        EXPECT_EQ(Velocity(), Vector2(0, 0));
        EXPECT_NEAR(glm::distance(ball->cannonDirection, c.direction), 0.0f, 1e-5f);
        // The ball's local up axis lies along the coming shot.
        Vector2 up(ball->transform()->rotation() * engine::Vector3(0, 1, 0));
        // Compared with the negated direction: at angle 0 the shot goes up while the ball's own up
        // axis points down.
        EXPECT_NEAR(glm::distance(up, -c.direction), 0.0f, 1e-4f);

        // Presses are refused while it is held; a second cannon is ignored.
        Press();
        EXPECT_FALSE(ball->isTouch);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        Release();
        // The second cannon is 10 units below the first. Had it been accepted, the position check
        // after the wait would fail.
        ball->TouchCannon(MakeCannon({x, -5}, 0));
        RunFor(0.45);
        EXPECT_NEAR(glm::distance(Position(), Vector2(x, 5)), 0.0f, 1e-3f);
        EXPECT_TRUE(ball->isInCannon);

        // Brings the time held to 0.55 s, past the 0.5 s after which the cannon fires.
        RunFor(0.1);
        EXPECT_FALSE(ball->isInCannon);
        EXPECT_NEAR(glm::distance(Velocity(), c.direction * 45.0f), 0.0f, 1e-3f);
        EXPECT_TRUE(GM().mIsCannonBall);
        // The kept speed is capped like any other.
        EXPECT_LE(ball->currentSpeed, ball->maxSpeed);
    }
    EXPECT_TRUE(app->Had(TapticImpactType::Medium));
    EXPECT_TRUE(Sounded("Cannon"));
}

// A touch in progress is released before the catch, so it still counts as a launch. The order
// shows in the end state: a launch after the catch would have left the ball moving.
TEST_F(BallHazardsTest, CannonEnteredDuringATouchLaunchesFirst) {
    Press();
    Drag({50, 0});
    ASSERT_TRUE(ball->isTouch);
    ball->TouchCannon(MakeCannon({3, 3}, 0));
    EXPECT_EQ(rolling, 1);            // the release came first ...
    EXPECT_TRUE(GM().mIsLevelStart);  // ... and started the sub level
    EXPECT_TRUE(Sounded("Speed"));
    EXPECT_FALSE(ball->isTouch);
    EXPECT_FALSE(panel->isTouch);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(ball->isInCannon);
    EXPECT_EQ(Velocity(), Vector2(0, 0));  // then the cannon caught the ball
}

TEST_F(BallHazardsTest, CannonShotStaysPassThroughUntilTheNextCollision) {
    int starts = 0, ends = 0;
    GM().OnBallCannonStart.Add([&] { ++starts; });
    GM().OnBallCannonEnd.Add([&] { ++ends; });
    // The trigger box begins at x = 2.5, so the ball enters it with its centre at 2.2, about 0.22
    // s after the launch.
    MakeCannon({3, 0}, 0, true);
    Wall({3, 8}, {10, 1});
    Launch();  // right, into the cannon's trigger
    RunFor(0.4);
    ASSERT_TRUE(ball->isInCannon);
    EXPECT_NEAR(glm::distance(Position(), Vector2(3, 0)), 0.0f, 1e-3f);
    // The shot comes at about 0.72 s, so the ball has flown some 0.08 s or 3.6 units by now. It
    // meets the wall's lower face at a height of 7.2, so it is still on its way.
    RunFor(0.4);  // held 0.5 s, then up at 45 units per second
    EXPECT_FALSE(ball->isInCannon);
    EXPECT_TRUE(GM().mIsCannonBall);
    EXPECT_EQ(starts, 1);
    EXPECT_GT(Velocity().y, 40.0f);
    // Remembers the count so far, so that only an end reported after the shot can satisfy the last
    // check.
    const int endsAtShot = ends;
    RunFor(0.3);  // up into the wall
    EXPECT_FALSE(GM().mIsCannonBall);
    EXPECT_GT(ends, endsAtShot);
}

// ---- Teleport -----------------------------------------------------------------------------------

TEST_F(BallHazardsTest, TeleportKeepsTheVelocityAndLeavesTheOldTrailAtTheEntry) {
    // Gives the ball a parent, because the abandoned trail is handed over to that parent while the
    // ball leaves.
    GameObject* level = GameObject::Create("level");
    ball->transform()->SetParent(level->transform(), true);
    GameObject* entry = GameObject::Create("entry");
    entry->transform()->SetPosition({2, 0, 0});
    GameObject* exit = GameObject::Create("exit");
    exit->transform()->SetPosition({-6, 4, 0});
    Launch();
    // At 10 units per second this brings the ball to x = 2, the place of the entry, where the old
    // trail is expected to stay.
    RunFor(0.2);
    // A reference that turns false once the object is destroyed, which a raw pointer could not
    // tell.
    engine::Ref<engine::TrailRenderer> oldTrail = ball->Trail;
    ASSERT_TRUE(oldTrail);
    // Shortens the fading so the test can see both sides of it: the old trail still exists 0.2 s
    // after the jump and is gone at 0.6 s.
    oldTrail->time = 0.5f;
    const Vector2 velocity = Velocity();

    ball->Transport(entry->transform(), exit->transform());

    EXPECT_NEAR(glm::distance(Position(), Vector2(-6, 4)), 0.0f, 1e-4f);
    EXPECT_EQ(Velocity(), velocity);
    EXPECT_TRUE(Sounded("Trans"));
    engine::TrailRenderer* trail = ball->Trail.Get();
    ASSERT_NE(trail, nullptr);
    EXPECT_NE(trail, oldTrail.Get());
    EXPECT_EQ(trail->gameObject()->name(), "Trail");
    EXPECT_EQ(trail->gameObject()->parent(), ball->gameObject());
    EXPECT_EQ(oldTrail->gameObject()->parent(), level);
    EXPECT_EQ(Vector2(oldTrail->transform()->position()), Vector2(2, 0));
    EXPECT_FALSE(oldTrail->emitting);

    // The ball moves about 2 units from the exit in this time. The entry is almost 9 units away,
    // so a trail point left over from before the jump would exceed the limit of 3.
    RunFor(0.2);
    // No streak crosses the jump: the new trail lies along the path from the exit.
    for (int i = 0; i < trail->positionCount(); ++i)
        EXPECT_LT(glm::distance(Vector2(trail->GetPosition(i)), Vector2(-6, 4)), 3.0f) << i;
    EXPECT_TRUE(oldTrail);
    RunFor(0.4);
    EXPECT_FALSE(oldTrail);  // faded and gone
    EXPECT_NEAR(Velocity().x, velocity.x, 1e-3f);
}

TEST_F(BallHazardsTest, TeleporterPairPassesTheBallOnceWithItsVelocity) {
    auto pad = [](Vector2 at) {
        GameObject* go = Block(at, {1, 1}, "Untagged", true);
        go->SetName("Delivery");
        return go->AddComponent<Delivery>();
    };
    Delivery* a = pad({3, 0});
    Delivery* b = pad({-8, 6});
    // The pads lead to each other, so the ball arrives inside a trigger that could send it
    // straight back.
    a->deliveryTo = b;
    b->deliveryTo = a;
    Launch();
    // The ball enters the first pad after about 0.22 s and has some 0.18 s left, which takes it
    // from x = -8 to about -6.2. The bounds below leave room on both sides.
    RunFor(0.4);
    // Out of the far pad, still heading right at 10 units per second, not sent back.
    EXPECT_GT(Position().x, -8.5f);
    EXPECT_LT(Position().x, -4.0f);
    EXPECT_NEAR(Position().y, 6.0f, 1e-3f);
    EXPECT_NEAR(Velocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(Velocity().y, 0.0f, 1e-3f);
}

// ---- Death and rebirth --------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    Hazard hazard;
    const char* state;
    bool stops;  // the velocity is zeroed (a drowning keeps its motion)
    // Follows from the clips: the plain death has the two shake events, the drowning has none.
    bool shakes;
    friend void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }
};

class BallDeathTest : public BallHazardsTest, public testing::WithParamInterface<DeathCase> {};

TEST_P(BallDeathTest, DeathStopsTheBallAndHandsItToTheBombCamera) {
    const DeathCase& c = GetParam();
    Launch();
    Press();
    Drag({0, 50});  // a touch in slow motion when death comes
    ASSERT_TRUE(ball->isTouch);
    // Drops what the launch and the press recorded, so the exact counts below belong to the death
    // alone.
    quiet.Clear();
    app->impacts.clear();

    // This row goes through the game manager and not straight to the ball, so it also checks that
    // a failed level kills the ball.
    if (c.hazard == Hazard::Fail)
        GM().LevelFail();  // the countdown
    else
        Hit(c.hazard);

    EXPECT_TRUE(ball->isDie);
    EXPECT_EQ(dieEvents, std::vector<bool>{true});
    EXPECT_EQ(quiet.Count("Ball die"), 1);
    EXPECT_FALSE(ball->ballRigid->simulated());
    EXPECT_EQ(State(), c.state);
    EXPECT_FALSE(ball->isInWaterDie);
    // Compares two truth values, so the rows that do not stop must still be moving, not merely be
    // allowed to.
    EXPECT_EQ(Velocity() == Vector2(0, 0), c.stops);
    EXPECT_FALSE(followers->activeSelf());
    EXPECT_FALSE(ball->isTouch);
    EXPECT_FALSE(panel->isTouch);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Camera("BombCamera")->activeSelf());
    EXPECT_EQ(Camera("BombCamera")->GetComponent<engine::VirtualCamera>()->follow.Get(),
              ball->transform());
    EXPECT_FALSE(Camera("NormalCamera")->activeSelf());

    // The death clip shakes the bomb camera between its two events.
    auto* noise = Camera("BombCamera")->GetComponent<engine::CameraNoise>();
    // Lies between the clip's events at 0.2 s and 0.6 s, so the profile must be set now. The later
    // run to 0.8 s lies past the second event, and the profile must be gone again.
    RunFor(0.3);
    EXPECT_EQ(noise->profile != nullptr, c.shakes);
    if (c.shakes) {
        EXPECT_FLOAT_EQ(noise->profile->amplitude, 0.4f);
        // An exact list, not a search: the shake may pulse once and nothing else may pulse since
        // the list was cleared.
        EXPECT_EQ(app->impacts, std::vector<TapticImpactType>{TapticImpactType::Heavy});
        EXPECT_TRUE(Sounded("Fail"));
    }
    RunFor(0.5);
    EXPECT_FALSE(noise->profile);
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, BallDeathTest,
    testing::Values(
        // name, hazard -> state played, velocity zeroed, shake
        DeathCase{"Thorn", Hazard::Thorn, "ball@Die", true, true},
        DeathCase{"Countdown", Hazard::Fail, "ball@Die", true, true},
        DeathCase{"Drowning", Hazard::Water, "ball@DropInWater", false, false}),
    [](const testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

TEST_F(BallHazardsTest, RebornBallIsInvincibleUntilHalfASecondAfterItsFirstRelease) {
    Launch();
    ball->TouchThorn();
    ASSERT_TRUE(ball->isDie);
    RunFor(1);
    quiet.Clear();

    GM().LevelReborn();
    GM().PauseGame();  // as the fail panel does after granting the rebirth

    // Rebirth has to undo what death did: the flags, the physics, the followers and the cameras.
    // The ball starts at rest and waits for a new launch.
    EXPECT_FALSE(ball->isDie);
    EXPECT_FALSE(ball->isTouchThorn);
    EXPECT_FALSE(ball->isShootingOut);
    EXPECT_TRUE(quiet.Contains("Ball reborn"));
    EXPECT_TRUE(ball->ballRigid->simulated());
    EXPECT_EQ(Velocity(), Vector2(0, 0));
    EXPECT_EQ(State(), "ball@Reborn");
    EXPECT_EQ(dieEvents, (std::vector<bool>{true, false}));
    EXPECT_TRUE(followers->activeSelf());
    EXPECT_TRUE(ball->isInvincible);
    EXPECT_FALSE(ball->isStartCountInvincible);
    EXPECT_FALSE(Camera("BombCamera")->activeSelf());
    EXPECT_TRUE(Camera("NormalCamera")->activeSelf());
    EXPECT_TRUE(ball->hintGo->activeSelf());
    EXPECT_EQ(finishes, 0);  // the target still stands

    // Much longer than the protection lasts, with no release in between. The thorn after it must
    // still do nothing, since the countdown has not begun.
    RunFor(2);
    ball->TouchThorn();
    EXPECT_FALSE(ball->isDie);

    // A new first launch at the normal speed; its release starts the invincibility's run.
    ball->currentSpeed = 25;
    Launch({0, 50});
    EXPECT_NEAR(Velocity().y, 10.0f, 1e-4f);
    EXPECT_TRUE(ball->isStartCountInvincible);
    EXPECT_FALSE(GM().IsPause());
    RunFor(0.4);
    ball->TouchThorn();
    EXPECT_FALSE(ball->isDie);
    RunFor(0.2);
    EXPECT_FALSE(ball->isInvincible);
    ball->TouchThorn();
    EXPECT_TRUE(ball->isDie);
}

// The first touch is what normally replaces the start camera. This ball dies without one, so the
// rebirth has to switch that camera off itself.
TEST_F(BallHazardsTest, ABallShotBeforeItsFirstTouchIsRebornUnderTheNormalCameraAlone) {
    ASSERT_EQ(GM().GetCurrentSubLevel(), 1);
    ASSERT_TRUE(Camera("StartCamera")->activeSelf());
    ball->TouchBullet();  // a turret hits the waiting ball
    ASSERT_TRUE(ball->isDie);
    GM().LevelReborn();
    EXPECT_TRUE(Camera("NormalCamera")->activeSelf());
    EXPECT_FALSE(Camera("StartCamera")->activeSelf());
    EXPECT_FALSE(Camera("BombCamera")->activeSelf());
}

TEST_F(BallHazardsTest, LastTargetRemovedWhileDeadFinishesAtRebirth) {
    Launch();
    ball->TouchThorn();
    ASSERT_TRUE(ball->isDie);
    GM().DestroyTargetNoAni();  // a missile strikes the last target ...
    GM().DestroyTarget();       // ... and its removal ends while the ball is dead
    // The finish is held back while the ball is dead, although no target is left; LevelReborn()
    // then reports it exactly once.
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(GM().mIsLevelFinish);

    GM().LevelReborn();
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(GM().mIsLevelFinish);
    EXPECT_FALSE(GM().mIsLevelStart);
    EXPECT_TRUE(quiet.Contains("level finish"));
}

TEST_F(BallHazardsTest, FrozenBallThatDiesStaysOutOfThePhysicsUntilRebirth) {
    ball->PrepareIce();
    RunFor(1.1);
    ASSERT_TRUE(ball->isIce);
    GM().LevelFail();
    ASSERT_TRUE(ball->isDie);
    // The ball froze at about 1 s and has now reached 3.2 s, past the end of the ice. Thawing
    // normally returns the ball to the physics, which must not happen to a dead one.
    RunFor(2.1);  // the ice breaks while the ball is dead
    EXPECT_TRUE(ball->isIceCoolDown);
    EXPECT_FALSE(ball->ballRigid->simulated());
    GM().LevelReborn();
    EXPECT_TRUE(ball->ballRigid->simulated());
}

// ---- Finishing pose -----------------------------------------------------------------------------

struct FinishCase {
    const char* name;
    // The ball poses in sub level 3 and simply plays on in sub level 2.
    int subLevel;
    const char* lastHit;
    bool pose;     // the ball stops and hides its followers
    bool success;  // and dances before the bomb camera
    friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }
};

class BallFinishPoseTest : public BallHazardsTest,
                           public testing::WithParamInterface<FinishCase> {};

TEST_P(BallFinishPoseTest, LastTargetDownInTheBonusLevel) {
    const FinishCase& c = GetParam();
    Launch();  // in sub level 1, where the first touch brings in the normal camera
    GM().subLevel = c.subLevel;
    // A size other than 1, so that the pose's return to full scale can be seen; rows without the
    // pose must keep 0.6.
    ball->transform()->SetLocalScale({0.6f, 0.6f, 1});
    // Set before the target goes down, because the choice between dancing and merely stopping
    // depends on who struck last.
    GM().mLastHitBoxTag = c.lastHit;
    GM().DestroyTargetNoAni();
    // Several frames, so that a pose started anew in each frame would show as more than one dance
    // event.
    Step(3);

    EXPECT_EQ(ball->isFinishBomb, c.pose);
    EXPECT_EQ(ball->ballRigid->simulated(), !c.pose);
    EXPECT_EQ(Velocity() == Vector2(0, 0), c.pose);
    EXPECT_EQ(followers->activeSelf(), !c.pose);
    EXPECT_EQ(ball->transform()->localScale() == engine::Vector3(1, 1, 1), c.pose);
    EXPECT_EQ(State() == "ball@Success", c.success);
    EXPECT_EQ(danceEvents, c.success ? 1 : 0);  // once, though the frames go on
    EXPECT_EQ(Camera("BombCamera")->activeSelf(), c.success);
    EXPECT_EQ(Camera("NormalCamera")->activeSelf(), !c.success);
    if (c.success) {
        EXPECT_EQ(Camera("BombCamera")->GetComponent<engine::VirtualCamera>()->follow.Get(),
                  ball->transform());
    }
}

INSTANTIATE_TEST_SUITE_P(Hazards, BallFinishPoseTest,
                         testing::Values(
                             // name, sub level, last hit -> pose, success
                             FinishCase{"BallStruckTheLastTarget", 3, "Ball", true, true},
                             FinishCase{"MissileStruckTheLastTarget", 3, "Missile", true, false},
                             FinishCase{"NotTheBonusLevel", 2, "Ball", false, false}),
                         [](const testing::TestParamInfo<FinishCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace slingball::test
