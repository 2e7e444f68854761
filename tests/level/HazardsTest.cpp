/*
 * Checks the level objects a ball can run into: thorns, ice, water, breakable ground and crates.
 * Some tests call the contact methods directly with a collider from Toucher, which isolates the
 * tag and pause rules, while others let a ball move under physics and step frames, so that the
 * engine delivers the contacts. Effects on the ball are read from the counters of RecordingBall,
 * effects on the object from its animator state, its collider or a Ref that turns false on
 * destruction. Objects are placed inactive, given their components and then activated, so that
 * their start-up finds everything in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/RandomSource.h"
#include "engine/tilemap/Tilemap.h"
#include "level/BreakBox.h"
#include "level/BreakGround.h"
#include "level/IceGround.h"
#include "level/MoveBox.h"
#include "level/Spike.h"
#include "level/WaterLayer.h"
#include "tests/level/HazardSupport.h"
#include "tests/level/LevelFixture.h"

namespace slingball::test {
namespace {

class HazardsTest : public LevelFixture {
protected:
    // A collider tagged `tag` for direct contact calls, with a recording ball when `ball`.
    engine::Collider2D& Toucher(const std::string& tag, bool ball = false) {
        // No position is set here; a test whose result depends on the place, as with water cells,
        // moves the toucher itself.
        engine::GameObject* go = engine::GameObject::Create("toucher-" + tag);
        go->SetTag(tag);
        if (ball) go->AddComponent<RecordingBall>();
        return *go->AddComponent<engine::CircleCollider2D>();
    }
    // A ball under physics (no gravity) that records what it is told.
    RecordingBall* Ball(engine::Vector2 pos, engine::Vector2 velocity) {
        engine::GameObject* go = Shooter(pos, velocity);
        // Without gravity the ball keeps a straight course at an even speed, on which the
        // distances and times in the tests rest.
        go->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        return go->AddComponent<RecordingBall>();
    }
    // Water over cells x = 0..3 of row y = 0 (a trigger over all four), with water tiles in
    // `waterCells` only.
    WaterLayer* Water(const std::vector<int>& waterCells) {
        engine::GameObject* go = Place("water", {0, 0}, {4, 1});
        go->SetTag("Water");
        // Place has set the tag and layer to Target, so both are replaced.
        go->SetLayer(0);
        auto* box = go->GetComponent<engine::BoxCollider2D>();
        // The box is centred on the object, so an offset of half its 4 by 1 size makes it span x
        // from 0 to 4 and y from 0 to 1, which is cells 0 to 3.
        box->SetOffset({2, 0.5f});
        box->SetIsTrigger(true);
        auto* map = go->AddComponent<engine::Tilemap>();
        auto tile = std::make_shared<engine::Tile>();
        // One tile object serves all the cells, since the tests only care whether a cell has a
        // tile.
        for (int x : waterCells) map->SetTile({x, 0, 0}, tile);
        auto* water = go->AddComponent<WaterLayer>();
        Activate(water);
        return water;
    }
    // Breakable ground (a trigger on the layer "BreakGround") whose "BreakGround@On" lasts
    // 0.5 s and calls PlayAni at its end.
    BreakGround* Ground(engine::Vector2 pos) {
        engine::GameObject* go = Place("ground", pos);
        go->SetTag("Untagged");
        go->SetLayer(engine::ProjectSettings::NameToLayer("BreakGround"));
        go->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        // The animator and its controller are in place before Activate, so that the ground can
        // pick them up as it starts.
        AddAnimator(go, "BreakGround@On", 0.5f, "PlayAni");
        auto* ground = go->AddComponent<BreakGround>();
        Activate(ground);
        return ground;
    }
    // Checks for null first, so that a test whose object found no animator does not dereference
    // it.
    static std::string State(engine::Animator* a) { return a ? a->GetCurrentStateName() : ""; }
};

// ---- Thorns ----

struct ContactCase {
    // Used as the suffix of the test name, so it must be unique in its suite and made of letters,
    // digits or underscores.
    const char* name;
    // Tag of the touching collider. The PausedBall row uses Ball again, so the pause is all that
    // sets it apart from the first row.
    const char* tag;
    bool paused;
    bool reacts;
    friend void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the builders of HazardsTest to a ContactCase, because TEST_P needs a fixture that carries
// a parameter.
class SpikeContactTest : public HazardsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(SpikeContactTest, ShakesOnlyForTheBallOutsideAPause) {
    const ContactCase& c = GetParam();
    engine::GameObject* go = Place("spike", {0, 0});
    go->SetTag("Thorn");
    engine::Animator* animator = AddAnimator(go, "Spike@Shake", 0.3f, "PlaySpikeSound");
    auto* spike = go->AddComponent<Spike>();
    Activate(spike);
    EXPECT_EQ(spike->animator.Get(), animator) << "the own animator is found";
    if (c.paused) GM().PauseGame();
    // The direct call reaches the spike even during a pause, so the result depends on the spike's
    // own check and not on whether physics reports contacts.
    spike->OnTriggerEnter2D(Toucher(c.tag));
    // No frame is stepped in between, so the state has to change within the call itself.
    EXPECT_EQ(State(animator), c.reacts ? "Spike@Shake" : "idle");
}

INSTANTIATE_TEST_SUITE_P(Cases, SpikeContactTest,
                         ::testing::Values(ContactCase{"Ball", "Ball", false, true},
                                           ContactCase{"PausedBall", "Ball", true, false},
                                           ContactCase{"Missile", "Missile", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardsTest, BallFlyingThroughThornsShakesThemAndTheShakePlaysItsSound) {
    engine::GameObject* go = Place("spike", {0, 0});
    go->SetTag("Thorn");
    go->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    engine::Animator* animator = AddAnimator(go, "Spike@Shake", 0.2f, "PlaySpikeSound");
    Activate(go->AddComponent<Spike>());
    // The box reaches 0.5 to the left and the ball has a radius of 0.3, so they meet after 1.2
    // units, at about 0.12 s. The check at 0.25 s then falls inside the 0.2 s shake.
    Ball({-2, 0}, {10, 0});
    RunFor(0.25);
    EXPECT_EQ(State(animator), "Spike@Shake");
    // The shake ends at about 0.32 s, so this stretch, up to 0.55 s, takes in its end event.
    RunFor(0.3);  // the sound event runs without a sound table entry to spare
}

// ---- Ice ----

TEST_F(HazardsTest, IceFreezesTheBallOnTriggerAndSolidContactsOnly) {
    engine::GameObject* go = Place("ice", {0, 0});
    auto* ice = go->AddComponent<IceGround>();
    Activate(ice);

    engine::Collider2D& ball = Toucher("Ball", true);
    ice->OnTriggerEnter2D(ball);
    // Only the collider is filled in, so the handler may rely on nothing else in the collision.
    engine::Collision2D hit;
    hit.collider = &ball;
    ice->OnCollisionEnter2D(hit);
    EXPECT_EQ(ball.GetComponent<RecordingBall>()->ices, 2);

    // The missile carries a RecordingBall as well, so a count of zero comes from its tag and not
    // from a missing component.
    engine::Collider2D& missile = Toucher("Missile", true);
    ice->OnTriggerEnter2D(missile);
    EXPECT_EQ(missile.GetComponent<RecordingBall>()->ices, 0) << "only the tag Ball counts";

    GM().PauseGame();
    ice->OnTriggerEnter2D(ball);
    EXPECT_EQ(ball.GetComponent<RecordingBall>()->ices, 3) << "ice reacts during a pause too";
}

TEST_F(HazardsTest, BallBouncingOffSolidIceIsToldOnce) {
    // The box is left solid, as Place makes it. The ball hits it at about 0.12 s and has the rest
    // of the 0.5 s to move away, so a contact reported repeatedly would push the count above 1.
    Activate(Place("ice", {0, 0})->AddComponent<IceGround>());
    RecordingBall* ball = Ball({-2, 0}, {10, 0});
    RunFor(0.5);
    EXPECT_EQ(ball->ices, 1);
}

// ---- Water ----

TEST_F(HazardsTest, BallDrownsOnceForEachWaterCellItRollsInto) {
    // The trigger covers all four cells but the tiles lie only in the right half, so the ball
    // enters the trigger over a cell without water.
    Water({2, 3});
    RecordingBall* ball = Ball({-1, 0.5f}, {3, 0});
    // The loops wait for positions, not times. A frame moves the ball 3/60 = 0.05 units, so the
    // first stop is at about 1.85 at most, still in cell 1, and the later stops lie within cells 2
    // and 3.
    engine::Transform* t = ball->transform();
    while (t->position().x < 1.8f) Frames(1);
    // The ball's edge, 0.3 ahead of its centre, is already past x = 2 here, so it is the centre
    // that decides the cell.
    EXPECT_EQ(ball->drownings, 0) << "entered over cells without a tile";
    while (t->position().x < 2.7f) Frames(1);
    EXPECT_EQ(ball->drownings, 1) << "rolled into the first water cell";
    while (t->position().x < 3.4f) Frames(1);
    EXPECT_EQ(ball->drownings, 2) << "tested again in the next cell, not every step";
}

TEST_F(HazardsTest, BallEnteringOverAWaterCellDrownsAtOnce) {
    WaterLayer* water = Water({0, 1, 2, 3});
    engine::Collider2D& ball = Toucher("Ball", true);
    // The position must be set before the direct call: a centre at x = 1.5 falls in cell 1, which
    // is the cell expected in contactCellPos.
    ball.transform()->SetPosition({1.5f, 0.5f, 0});
    water->OnTriggerEnter2D(ball);
    EXPECT_EQ(ball.GetComponent<RecordingBall>()->drownings, 1);
    EXPECT_EQ(water->contactCellPos, engine::Vector3Int(1, 0, 0));
}

TEST_F(HazardsTest, BreakableGroundShieldsTheBallUntilItsAnimationDestroysIt) {
    Water({0, 1, 2, 3});
    // A ground of 1 by 1 centred here covers exactly cell 2, from x = 2 to 3.
    BreakGround* ground = Ground({2.5f, 0.5f});
    engine::Ref<engine::GameObject> groundRef(ground->gameObject());
    // One frame runs with the water and the ground alone, so both are in the world before the ball
    // touches either.
    Frames(1);
    // Rolling slowly inside the one cell, so it is always touching.
    RecordingBall* ball = Ball({2.4f, 0.5f}, {0.2f, 0});
    // Six frames are 0.1 s, enough for the first contact to start the 0.5 s animation. The next
    // checks come at about 0.4 s, before its end, and at 0.8 s, after it. By then the ball has
    // moved only 0.16 units, to x = 2.56.
    Frames(6);
    EXPECT_FALSE(ground->isEnable);
    EXPECT_EQ(State(ground->mAnimator.Get()), "BreakGround@On");
    EXPECT_EQ(ball->drownings, 0) << "the ground still covers the water";
    RunFor(0.3);
    EXPECT_TRUE(groundRef) << "still breaking";
    EXPECT_EQ(ball->drownings, 0);
    RunFor(0.4);
    EXPECT_FALSE(groundRef) << "the end of its animation destroyed it";
    // The ball has neither left the cell nor entered the trigger anew, so the water has to keep
    // testing a shielded ball and not only one that changes cells.
    EXPECT_EQ(ball->drownings, 1) << "now the water beneath is open";
}

TEST_F(HazardsTest, LevelObjectsInTheWaterGoAndAPushableBoxSinks) {
    WaterLayer* water = Water({0, 1, 2, 3});

    // A plain level object whose collider sits on a child: the object itself goes.
    engine::GameObject* item = Place("item", {0.5f, 0.5f});
    item->AddComponent<ItemBase>();
    engine::GameObject* part = engine::GameObject::Create("part", item->transform());
    auto* partCollider = part->AddComponent<engine::CircleCollider2D>();
    Activate(item->GetComponent<ItemBase>());
    engine::Ref<engine::GameObject> itemRef(item);

    // Something that is no level object stays.
    engine::Collider2D& stone = Toucher("Untagged");
    engine::Ref<engine::GameObject> stoneRef(stone.gameObject());

    engine::GameObject* boxGo = Place("box", {1.5f, 0.5f});
    auto* box = boxGo->AddComponent<MoveBox>();
    Activate(box);
    engine::Ref<engine::GameObject> boxRef(boxGo);

    // Inside a frame destroys are deferred, so the objects still exist while all four calls run.
    // They are carried out by the time InFrame returns, which lets the Refs be checked at once.
    InFrame([&] {
        water->OnTriggerEnter2D(*partCollider);
        water->OnTriggerEnter2D(stone);
        water->OnTriggerEnter2D(*boxGo->GetComponent<engine::BoxCollider2D>());
        // The second report of the same box must not upset the sinking: it is still expected to be
        // partly shrunk after 0.25 s and gone after 0.55 s.
        water->OnTriggerEnter2D(*boxGo->GetComponent<engine::BoxCollider2D>());
    });
    EXPECT_FALSE(itemRef);
    EXPECT_TRUE(stoneRef);
    ASSERT_TRUE(boxRef);
    EXPECT_FALSE(box->boxCollider2D->enabled()) << "a sinking box stops colliding";
    RunFor(0.25);
    ASSERT_TRUE(boxRef);
    // The wide bounds only ask that the shrinking has begun and is not finished, whatever curve it
    // follows.
    const float halfway = boxGo->transform()->localScale().x;
    EXPECT_GT(halfway, 0.05f) << "still shrinking";
    EXPECT_LT(halfway, 0.95f);
    RunFor(0.3);
    EXPECT_FALSE(boxRef) << "gone after half a second";
}

TEST_F(HazardsTest, LevelObjectOnBreakableGroundIsNotSwallowed) {
    WaterLayer* water = Water({0, 1, 2, 3});
    Ground({2.5f, 0.5f});
    // At half size the item spans x from 2.25 to 2.75, so it lies wholly on the ground, which
    // spans 2 to 3.
    engine::GameObject* item = Place("item", {2.5f, 0.5f}, {0.5f, 0.5f});
    auto* base = item->AddComponent<ItemBase>();
    Activate(base);
    Frames(1);
    engine::Ref<engine::GameObject> itemRef(item);
    // Called outside a frame, where a destroy takes effect at once, so itemRef shows the result
    // without another step.
    water->OnTriggerEnter2D(*item->GetComponent<engine::BoxCollider2D>());
    EXPECT_TRUE(itemRef);
}

// ---- Breakable ground ----

class BreakGroundContactTest : public HazardsTest,
                               public ::testing::WithParamInterface<ContactCase> {};

TEST_P(BreakGroundContactTest, BreaksOnlyUnderTheBallOutsideAPause) {
    const ContactCase& c = GetParam();
    BreakGround* ground = Ground({0, 0});
    if (c.paused) GM().PauseGame();
    ground->OnTriggerEnter2D(Toucher(c.tag));
    // isEnable is true while the ground is whole and turns false as soon as it starts to break,
    // hence the negation.
    EXPECT_EQ(ground->isEnable, !c.reacts);
    EXPECT_EQ(State(ground->mAnimator.Get()), c.reacts ? "BreakGround@On" : "idle");
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakGroundContactTest,
                         ::testing::Values(ContactCase{"Ball", "Ball", false, true},
                                           ContactCase{"PausedBall", "Ball", true, false},
                                           ContactCase{"Missile", "Missile", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HazardsTest, BrokenGroundDoesNotRestartItsAnimation) {
    BreakGround* ground = Ground({0, 0});
    engine::Collider2D& ball = Toucher("Ball");
    ground->OnTriggerEnter2D(ball);
    RunFor(0.3);
    // After 0.3 s of the 0.5 s clip this is about 0.6. A restart would bring it back to 0, below
    // the value kept here.
    const float played = ground->mAnimator->GetCurrentAnimatorStateInfo().normalizedTime;
    ground->OnTriggerEnter2D(ball);
    EXPECT_GE(ground->mAnimator->GetCurrentAnimatorStateInfo().normalizedTime, played);
}

// ---- Breakable crates ----

struct CrateCase {
    // Doubles as the test name, so it may hold only letters, digits and underscores.
    const char* tag;
    bool breaks;
    friend void PrintTo(const CrateCase& c, std::ostream* os) { *os << c.tag; }
};

class CrateTagTest : public HazardsTest, public ::testing::WithParamInterface<CrateCase> {
protected:
    BreakBox* Crate() {
        engine::GameObject* go = Place("crate", {0, 0});
        go->SetTag("Untagged");
        // The clip gets no end event, so nothing in the animation calls back into the crate.
        AddAnimator(go, "BreakBox@Hit");
        auto* crate = go->AddComponent<BreakBox>();
        Activate(crate);
        return crate;
    }
};

TEST_P(CrateTagTest, TriggerAndSolidContactsBreakForTheSameTags) {
    const CrateCase& c = GetParam();
    GM().currentCoinRatio = 1;
    BreakBox* solid = Crate();
    engine::Collision2D hit;
    // The collision keeps an address. That works because Toucher returns a reference to a
    // component held by its game object, not to a temporary.
    hit.collider = &Toucher(c.tag);
    solid->OnCollisionEnter2D(hit);
    // A broken crate switches its collider off, so "disabled" is what is compared with the
    // expectation.
    EXPECT_EQ(!solid->collider2d->enabled(), c.breaks);
    EXPECT_EQ(State(solid->animator.Get()), c.breaks ? "BreakBox@Hit" : "idle");
    // Checked before the second crate is touched, because both would add to the same list of
    // impacts.
    EXPECT_TRUE(App().impacts.empty()) << "a solid contact gives no haptic";

    // The trigger contact needs a fresh crate, since a broken one would not react again.
    BreakBox* trigger = Crate();
    trigger->OnTriggerEnter2D(Toucher(c.tag));
    EXPECT_EQ(!trigger->collider2d->enabled(), c.breaks);
    EXPECT_EQ(State(trigger->animator.Get()), c.breaks ? "BreakBox@Hit" : "idle");
    if (c.breaks) {
        ASSERT_EQ(App().impacts.size(), 1u);
        EXPECT_EQ(App().impacts[0], TapticImpactType::Light);
    } else {
        EXPECT_TRUE(App().impacts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, CrateTagTest,
                         ::testing::Values(CrateCase{"Ball", true}, CrateCase{"Sword", true},
                                           CrateCase{"Missile", true}, CrateCase{"ShockWave", true},
                                           CrateCase{"PlayerBullet", true},
                                           CrateCase{"Bullet", false}, CrateCase{"Target", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(HazardsTest, PausedCrateIgnoresContacts) {
    auto* crate = PlaceWith<BreakBox>("crate", {0, 0});
    Activate(crate);
    GM().PauseGame();
    crate->OnTriggerEnter2D(Toucher("Ball"));
    EXPECT_TRUE(crate->collider2d->enabled());
}

TEST_F(HazardsTest, AboutOneCrateInThreePaysTheWholeCoinRatio) {
    // A fixed seed gives the same draws in each run, so the bounds at the end do not depend on
    // chance.
    engine::RandomSource::Seed(7);
    // Only the whole part of the ratio is paid: 1.8 gives 1 coin. Each crate therefore adds 0 or
    // 1, and the sum is the number of crates that paid.
    GM().currentCoinRatio = 1.8f;
    engine::Collider2D& ball = Toucher("Ball");
    int paying = 0;
    constexpr int kCrates = 90;
    for (int i = 0; i < kCrates; ++i) {
        auto* crate = PlaceWith<BreakBox>("crate", {static_cast<float>(i), 5});
        Activate(crate);
        // Coins add up across the crates, so each payment is measured as a difference.
        const int before = GM().GetCurrentCoin();
        crate->OnTriggerEnter2D(ball);
        crate->OnTriggerEnter2D(ball);  // a second report in the same step breaks nothing more
        const int paid = GM().GetCurrentCoin() - before;
        ASSERT_TRUE(paid == 0 || paid == 1) << "crate " << i << " paid " << paid;
        paying += paid;
    }
    engine::RandomSource::Unseed();
    // A third of 90 is 30. The count must lie strictly between 90/6 = 15 and 90/2 = 45, which
    // rules out both "never" and "every time" while leaving room for the draw.
    EXPECT_GT(paying, kCrates / 6);
    EXPECT_LT(paying, kCrates / 2);
}

TEST_F(HazardsTest, BallBreaksASolidCrate) {
    auto* crate = PlaceWith<BreakBox>("crate", {0, 0});
    Activate(crate);
    // The crate is solid, so the break has to come through the collision path, with the contact at
    // about 0.12 s of the 0.5 s.
    Ball({-2, 0}, {10, 0});
    RunFor(0.5);
    EXPECT_FALSE(crate->collider2d->enabled());
}

}  // namespace
}  // namespace slingball::test
