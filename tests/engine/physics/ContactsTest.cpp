/*
 * Runs small scenes through the physics step and checks which contact callbacks each object hears,
 * in what order and with what data. A test builds boxes and balls with the fixture, attaches a
 * ContactLog to each object of interest before stepping, steps the engine, and compares the
 * recorded events with the expected list. The scenes cover triggers and solid collisions, contacts
 * ended by disabling, deactivating or destroying, colliders made of several parts, kinematic and
 * static pairs, changes made inside callbacks, and layer or pair filtering. Positions, speeds and
 * step counts are chosen together, so changing one usually means working out the others again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;
using Events = std::vector<std::string>;

namespace {

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, TriggerReportsEnterEveryStepStayAndExitToBothObjects) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, "Water", true);
    GameObject* ball = Ball("ball", {-3, 0}, 0.3f, {10, 0});
    auto* ballLog = Log(ball);
    auto* zoneLog = Log(zone);
    Steps(60);  // 1.2 s: from x = -3 through the zone and out at x > 1.3
    EXPECT_EQ(ballLog->Changes(), (Events{"TriggerEnter:zone", "TriggerExit:zone"}));
    EXPECT_EQ(zoneLog->Changes(), (Events{"TriggerEnter:ball", "TriggerExit:ball"}));
    // Overlapping from x = -1.3 to 1.3 at 10 units/s: about 13 steps, the first being the enter.
    EXPECT_GE(ballLog->triggerStay, 11);
    EXPECT_LE(ballLog->triggerStay, 14);
    // Both sides are told of the same steps, so the counts must match exactly even though the
    // number itself may vary within the range above.
    EXPECT_EQ(zoneLog->triggerStay, ballLog->triggerStay);
    EXPECT_EQ(ballLog->collisionEnter, 0) << "a trigger never collides";
    EXPECT_NEAR(Body(ball)->velocity().x, 10.f, 1e-4f) << "a trigger does not slow the ball";
}

// Ways a trigger contact can end while the ball rests inside the zone; the exit comes at once,
// and an object that was switched off or destroyed hears nothing more.
struct EndCase {
    const char* name;
    // Ends the contact by acting on either object; it runs between steps, once the enter has been
    // delivered to both logs.
    std::function<void(GameObject* zone, GameObject* ball)> end;
    // False where the object itself is deactivated or destroyed. Switching off only a collider or
    // the body's simulation leaves the object able to hear, so both flags are true there.
    bool zoneHearsExit;
    bool ballHearsExit;
    // GoogleTest finds this by argument lookup and prints the case's name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, EndingTheContactDeliversTheExit) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, "Water", true);
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {0, 0});
    auto* zoneLog = Log(zone);
    auto* ballLog = Log(ball);
    Steps(3);
    // Without an established contact on both sides the exit counts below would say nothing, so the
    // test stops here if the enter is missing.
    ASSERT_EQ(ballLog->triggerEnter, 1);
    ASSERT_EQ(zoneLog->triggerEnter, 1);
    // The case may destroy an object together with its log, so the logs are watched through Refs
    // taken beforehand. A Ref tests false once its target is gone, which the raw pointers cannot
    // tell.
    Ref<ContactLog> zoneRef(zoneLog), ballRef(ballLog);

    GetParam().end(zone, ball);
    Step(1, 1e-4);  // the end of a frame without a physics step (deferred destroys run here)
    if (ballRef) {
        EXPECT_EQ(ballRef->triggerExit, GetParam().ballHearsExit ? 1 : 0);
    }
    // Skipped when the log itself is gone, as in DestroyZone. For DeactivateZone the log still
    // exists and must show 0 exits.
    if (zoneRef) {
        EXPECT_EQ(zoneRef->triggerExit, GetParam().zoneHearsExit ? 1 : 0);
    }
    // Taken after the exit has been checked, so one further stay in the next five steps shows up
    // as a difference.
    int ballStays = ballRef ? ballRef->triggerStay : 0;
    Steps(5);
    if (ballRef) {
        EXPECT_EQ(ballRef->triggerEnter, 1) << "no new contact while it is off";
        EXPECT_EQ(ballRef->triggerStay, ballStays);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TriggerEndTest,
    ::testing::Values(
        EndCase{"DisableZoneCollider",
                [](GameObject* zone, GameObject*) {
                    // Only the collider goes off; the object and its log stay active, which is why
                    // the zone still hears the exit.
                    zone->GetComponent<BoxCollider2D>()->SetEnabled(false);
                },
                true, true},
        EndCase{"DisableBallCollider",
                [](GameObject*, GameObject* ball) {
                    ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
                },
                true, true},
        EndCase{"DeactivateZone", [](GameObject* zone, GameObject*) { zone->SetActive(false); },
                false, true},
        EndCase{"DeactivateBall", [](GameObject*, GameObject* ball) { ball->SetActive(false); },
                true, false},
        EndCase{"DestroyZone", [](GameObject* zone, GameObject*) { Destroy(zone); }, false, true},
        EndCase{
            "DestroyBallCollider",
            [](GameObject*, GameObject* ball) { Destroy(ball->GetComponent<CircleCollider2D>()); },
            true, true},
        EndCase{"BallNotSimulated",
                [](GameObject*, GameObject* ball) {
                    // The ball keeps its collider and its log but its body leaves the simulation,
                    // which must end the contact for both sides just as disabling the collider
                    // does.
                    ball->GetComponent<Rigidbody2D>()->SetSimulated(false);
                },
                true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A trigger built of several Box2D parts: the ball crosses from part to part along y = `pathY`
// from x = -5 at 10 units/s. It hears one enter when it reaches the first part and one exit
// when it leaves the last; in between it is touching the trigger every step.
struct MultiPartCase {
    const char* name;
    // Adds one collider to the given object and returns it. The test turns it into a trigger
    // afterwards, so a case need not do so.
    std::function<Collider2D*(GameObject* zone)> build;
    float pathY;
    float firstX, lastX;  // where the trigger begins and ends along the path
    friend void PrintTo(const MultiPartCase& c, std::ostream* os) { *os << c.name; }
};

class MultiPartTriggerTest : public PhysicsTest,
                             public ::testing::WithParamInterface<MultiPartCase> {};

// Records the ball's x before each step and notes at which x the enter and the exit arrive. It
// also asks IsTouching after every step in between, so a gap while the ball passes from one part
// to the next is caught even if no event betrays it.
TEST_P(MultiPartTriggerTest, OneEnterAtTheFirstPartAndOneExitAfterTheLast) {
    const MultiPartCase& c = GetParam();
    GameObject* zone = GameObject::Create("zone");
    zone->SetLayer(Layer("Water"));
    Collider2D* trigger = c.build(zone);
    // Set before the first step, so the ball meets the collider as a trigger from the start.
    trigger->SetIsTrigger(true);
    GameObject* ball = Ball("ball", {-5, c.pathY}, 0.3f, {10, 0});
    auto* ballLog = Log(ball);
    auto* zoneLog = Log(zone);
    Steps(1);
    // Counted after one step, when the collider's parts have been built. With a single part there
    // would be no crossing between parts to test.
    ASSERT_GE(trigger->shapeCount(), 2) << "the case must build a trigger of several parts";

    float enterX = 0, exitX = 0;
    int untouchedInside = 0;
    // At 0.2 a step, 100 steps carry the ball 20 units, far beyond the expected exit near x = 3.3.
    // The bound matters only if the exit never comes.
    for (int i = 0; i < 100 && ballLog->triggerExit == 0; ++i) {
        // Box2D finds a contact begun or ended at the start of a step, where the ball was before.
        float x = ball->transform()->position().x;
        Steps(1);
        // Zero means not yet recorded. That works because the enter is expected near x = -3.3,
        // well away from 0.
        if (ballLog->triggerEnter == 1 && enterX == 0) enterX = x;
        if (ballLog->triggerExit == 1) exitX = x;
        // The ball of radius 0.3 overlaps while its centre is between firstX - 0.3 and lastX +
        // 0.3. Each end is drawn in by 0.25, a little over one 0.2 step, so steps close to the
        // enter or exit are not judged. For a trigger from -3 to 3 this leaves -3.05 < x < 3.05.
        bool inside = x > c.firstX - 0.3f + 0.25f && x < c.lastX + 0.3f - 0.25f;
        if (inside && !ball->GetComponent<Collider2D>()->IsTouching(*trigger)) ++untouchedInside;
    }
    EXPECT_EQ(ballLog->Changes(), (Events{"TriggerEnter:zone", "TriggerExit:zone"}));
    EXPECT_EQ(zoneLog->Changes(), (Events{"TriggerEnter:ball", "TriggerExit:ball"}));
    EXPECT_EQ(untouchedInside, 0) << "touching from the first part to the last";
    // The ball moves 0.2 a step: the events come within a step of its edge meeting the parts.
    EXPECT_NEAR(enterX, c.firstX - 0.3f, 0.2f);
    EXPECT_NEAR(exitX, c.lastX + 0.3f, 0.2f);
    // With several parts touched at once, a stay sent per part would raise these counts unevenly;
    // both sides must get the same number.
    EXPECT_EQ(zoneLog->triggerStay, ballLog->triggerStay);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MultiPartTriggerTest,
    ::testing::Values(
        // A bar with a notch cut into its top: split into convex parts at the notch.
        MultiPartCase{"ConcavePolygon",
                      [](GameObject* zone) -> Collider2D* {
                          auto* poly = zone->AddComponent<PolygonCollider2D>();
                          // The notch reaches down to (0, 0). The ball on y = -0.5 covers y from
                          // -0.8 to -0.2, so it passes beneath the notch and overlaps the bar the
                          // whole way from x = -3 to 3.
                          poly->SetPoints({{-3, -1}, {3, -1}, {3, 1}, {0, 0}, {-3, 1}});
                          return poly;
                      },
                      -0.5f, -3, 3},
        // An open line of three edges the ball slides along.
        MultiPartCase{"EdgeChain",
                      [](GameObject* zone) -> Collider2D* {
                          auto* edge = zone->AddComponent<EdgeCollider2D>();
                          // The line strays at most 0.1 from y = 0, less than the ball's radius of
                          // 0.3, so the ball touches it without a break from one end to the other.
                          edge->SetPoints({{-3, 0}, {-1, 0.1f}, {1, -0.1f}, {3, 0}});
                          return edge;
                      },
                      0, -3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider's contacts are kept by pair; the zone here has a higher id than one ball and a lower
// id than the other. Switching it off ends both of its pairs and no other.
TEST_F(ContactsTest, AColliderLeavingEndsEveryPairItIsInAndOnlyThose) {
    // Creation order matters: before, zone, after gives the zone's collider an id between those of
    // the two balls, which the assertions below confirm. The balls are 1 apart with radius 0.3, so
    // they do not touch each other.
    GameObject* before = Ball("before", {-0.5f, 0}, 0.3f, {0, 0});
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, "Water", true);
    GameObject* after = Ball("after", {0.5f, 0}, 0.3f, {0, 0});
    GameObject* otherZone = Box("otherZone", {5, 0}, {2, 2}, "Water", true);
    GameObject* bystander = Ball("bystander", {5, 0}, 0.3f, {0, 0});
    // The first call to Log attaches the recorder, so it has to happen before any step; the later
    // calls return the same one.
    for (GameObject* go : {before, zone, after, otherZone, bystander}) Log(go);
    auto* zoneCollider = zone->GetComponent<Collider2D>();
    auto* beforeCollider = before->GetComponent<Collider2D>();
    auto* afterCollider = after->GetComponent<Collider2D>();
    ASSERT_LT(beforeCollider->GetInstanceID(), zoneCollider->GetInstanceID());
    ASSERT_GT(afterCollider->GetInstanceID(), zoneCollider->GetInstanceID());
    // IsTouchingLayers takes a bit mask, so each layer number is turned into its bit.
    const uint32_t water = 1u << Layer("Water"), ballLayer = 1u << Layer("Ball");
    Steps(3);
    EXPECT_TRUE(zoneCollider->IsTouchingLayers(ballLayer));
    EXPECT_FALSE(zoneCollider->IsTouchingLayers(1u << Layer("Wall")));
    EXPECT_TRUE(beforeCollider->IsTouchingLayers(water));
    EXPECT_TRUE(afterCollider->IsTouchingLayers(water));

    zoneCollider->SetEnabled(false);
    // No step runs between switching the collider off and this check: the exits must already have
    // been delivered.
    EXPECT_EQ(Log(before)->Changes(), (Events{"TriggerEnter:zone", "TriggerExit:zone"}));
    EXPECT_EQ(Log(after)->Changes(), (Events{"TriggerEnter:zone", "TriggerExit:zone"}));
    // One exit for each of the zone's two pairs.
    EXPECT_EQ(Log(zone)->triggerExit, 2);
    EXPECT_FALSE(beforeCollider->IsTouchingLayers(water));
    EXPECT_FALSE(afterCollider->IsTouchingLayers(water));
    EXPECT_EQ(Log(bystander)->Changes(), (Events{"TriggerEnter:otherZone"}));
    EXPECT_TRUE(bystander->GetComponent<Collider2D>()->IsTouchingLayers(water));
    Steps(2);
    // Changes leaves out the stays, so an unbroken contact still reads as the single enter after
    // two more steps.
    EXPECT_EQ(Log(bystander)->Changes(), (Events{"TriggerEnter:otherZone"}));
}

TEST_F(ContactsTest, InactiveObjectsAndDisabledComponentsGetNoCallbacks) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, "Water", true);
    auto* zoneLog = Log(zone);
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {0, 0});
    // Added directly because Log would hand back the first ContactLog instead of making a second
    // one on the same ball.
    auto* quiet = ball->AddComponent<ContactLog>();
    auto* listening = ball->AddComponent<ContactLog>();
    // Only this component is disabled. The ball's collider stays in play, so the other log must
    // still hear the contact that this one misses.
    quiet->SetEnabled(false);
    // An inactive object's colliders take no part at all.
    GameObject* sleeper = Ball("sleeper", {0.5f, 0}, 0.3f, {0, 0});
    auto* sleeperLog = Log(sleeper);
    // Deactivated before the first step although it lies inside the zone, so no contact may begin
    // and its log stays empty.
    sleeper->SetActive(false);
    Steps(5);
    EXPECT_EQ(listening->triggerEnter, 1);
    EXPECT_GT(listening->triggerStay, 0);
    EXPECT_EQ(quiet->triggerEnter + quiet->triggerStay, 0);
    EXPECT_EQ(sleeperLog->events.size(), 0u);
    EXPECT_EQ(zoneLog->triggerEnter, 1) << "only the active ball met the zone";
}

TEST_F(ContactsTest, SwitchingTriggerToSolidMidContactEndsOneKindAndStartsTheOther) {
    GameObject* box = Box("box", {0, 0}, {2, 2}, "Wall", true);
    // The ball's centre is 0.1 inside the box's right side at x = 1, so it would have to move 0.4
    // to get clear. It therefore still overlaps after two steps against the solid box and can
    // enter the trigger again.
    GameObject* ball = Ball("ball", {0.9f, 0}, 0.3f, {0, 0});
    auto* log = Log(ball);
    Steps(2);
    ASSERT_EQ(log->Changes(), (Events{"TriggerEnter:box"}));
    box->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
    Steps(2);
    EXPECT_EQ(log->Changes(),
              (Events{"TriggerEnter:box", "TriggerExit:box", "CollisionEnter:box"}));
    // The first step brought the enter and the second this one stay; any further count would come
    // from the trigger contact outliving the switch.
    EXPECT_EQ(log->triggerStay, 1) << "no trigger stay after the switch";
    box->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    Steps(2);
    EXPECT_EQ(log->Changes(), (Events{"TriggerEnter:box", "TriggerExit:box", "CollisionEnter:box",
                                      "CollisionExit:box", "TriggerEnter:box"}));
}

// A sword on a kinematic body, moved by its transform, sweeps through a static target and a
// kinematic turret: Box2D alone would report neither.
TEST_F(ContactsTest, KinematicTriggerMovedByTransformMeetsStaticAndKinematicColliders) {
    GameObject* sword = GameObject::Create("sword");
    sword->SetTag("Sword");
    sword->transform()->SetPosition({-3, 0, 0});
    // The body is kinematic and gets no velocity here, so its movement comes from the Translate
    // calls alone.
    sword->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* blade = sword->AddComponent<BoxCollider2D>();
    blade->SetSize({0.4f, 0.4f});
    blade->SetIsTrigger(true);
    GameObject* target = Box("target", {0, 0}, {1, 1}, "Target");
    GameObject* turret = Box("turret", {3, 0}, {1, 1}, "BulletCannon");
    turret->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* swordLog = Log(sword);
    auto* targetLog = Log(target);
    auto* turretLog = Log(turret);
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.125 carry the sword 7.5 units, from -3 to 4.5. With half widths of 0.2
        // and 0.5 it overlaps the target for x between -0.7 and 0.7 and the turret between 2.3 and
        // 3.7, several steps each, so neither is jumped over.
        sword->transform()->Translate({0.125f, 0, 0});
        Steps(1);
    }
    EXPECT_EQ(swordLog->Changes(), (Events{"TriggerEnter:target", "TriggerExit:target",
                                           "TriggerEnter:turret", "TriggerExit:turret"}));
    EXPECT_EQ(targetLog->Changes(), (Events{"TriggerEnter:sword", "TriggerExit:sword"}));
    EXPECT_EQ(turretLog->Changes(), (Events{"TriggerEnter:sword", "TriggerExit:sword"}));
    EXPECT_NEAR(sword->transform()->position().x, 4.5f, 1e-3f) << "the body follows its transform";
}

TEST_F(ContactsTest, StaticCollidersNeverMeetAndATriggerPairNeedsABody) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, "Water", true);
    // Covers x from 0 to 1 and y from -0.5 to 0.5, inside the zone. The overlap is real, so
    // silence can only come from neither object having a body.
    GameObject* wall = Box("wall", {0.5f, 0}, {1, 1}, "Wall");
    // Also inside the zone, covering -1 to -0.2 on both axes, which keeps it clear of the mover:
    // two static triggers must not meet either.
    GameObject* other = Box("otherZone", {-0.6f, -0.6f}, {0.8f, 0.8f}, "Water", true);
    // The same pair with a kinematic body on one side does meet.
    GameObject* mover = Box("mover", {0, 0.5f}, {1, 1}, "MoveBox");
    mover->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    for (GameObject* go : {zone, wall, other, mover}) Log(go);
    Steps(3);
    EXPECT_EQ(Log(wall)->events.size(), 0u);
    EXPECT_EQ(Log(other)->events.size(), 0u);
    EXPECT_EQ(Log(zone)->Changes(), (Events{"TriggerEnter:mover"}));
    // The mover also overlaps the wall, for x from 0 to 0.5 and y from 0 to 0.5. Neither of them
    // is a trigger, and a kinematic body against a static collider gives no collision, so only the
    // zone is listed.
    EXPECT_EQ(Log(mover)->Changes(), (Events{"TriggerEnter:zone"}));
}

TEST_F(ContactsTest, CollisionEnterCarriesPointsNormalAndRelativeVelocityForEachSide) {
    GameObject* floor = Box("floor", {0, -0.5f}, {10, 1});
    // The ball's underside starts 1.7 above the floor's top at y = 0 and falls at 5 units/s, so it
    // lands after about 0.34 s, well within the 30 steps of 0.02 s.
    GameObject* ball = Ball("ball", {0, 2}, 0.3f, {0, -5});
    auto* ballLog = Log(ball);
    auto* floorLog = Log(floor);
    Steps(30);
    ASSERT_EQ(ballLog->collisionEnter, 1);
    // This is the log's own copy of the collision, so it can be read after the callback has
    // returned.
    const Collision2D& fromBall = ballLog->lastEnter;
    EXPECT_EQ(fromBall.gameObject(), floor);
    // In a Collision2D the plain fields describe the object that was hit and the fields starting
    // with other describe the receiver. The floor has no body, hence null here, while the ball's
    // own body is in otherRigidbody.
    EXPECT_EQ(fromBall.rigidbody, nullptr);
    EXPECT_EQ(fromBall.otherRigidbody, Body(ball));
    ASSERT_GE(fromBall.contactCount(), 1);
    EXPECT_NEAR(fromBall.GetContact(0).normal.x, 0, 1e-4f);
    EXPECT_NEAR(fromBall.GetContact(0).normal.y, 1, 1e-4f) << "points from the floor to the ball";
    EXPECT_NEAR(fromBall.GetContact(0).point.y, 0, 0.02f);
    // The velocity of the object hit minus the receiver's own: 0 - (-5) = 5 for the ball, and -5 -
    // 0 = -5 for the floor below.
    EXPECT_NEAR(fromBall.relativeVelocity.y, 5, 1e-3f);

    ASSERT_EQ(floorLog->collisionEnter, 1);
    const Collision2D& fromFloor = floorLog->lastEnter;
    EXPECT_EQ(fromFloor.gameObject(), ball);
    EXPECT_EQ(fromFloor.collider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(fromFloor.otherCollider, floor->GetComponent<BoxCollider2D>());
    // The same contact seen from the floor: the normal is turned round to point from the ball to
    // the floor.
    EXPECT_NEAR(fromFloor.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_NEAR(fromFloor.relativeVelocity.y, -5, 1e-3f);
}

TEST_F(ContactsTest, AChildColliderReportsToItsObjectAndItsBodysObject) {
    GameObject* floor = Box("floor", {0, -0.5f}, {10, 1});
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, 2, 0});
    // The body sits on the parent, which has no collider; the only shape is on the child below, so
    // each contact has to be passed up to the parent as well.
    ball->AddComponent<Rigidbody2D>()->SetVelocity({0, -5});
    GameObject* skin = GameObject::Create("skin", ball->transform());
    skin->transform()->SetLocalPosition({0, -0.5f, 0});
    skin->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    auto* ballLog = Log(ball);
    auto* skinLog = Log(skin);
    auto* floorLog = Log(floor);
    Steps(30);
    EXPECT_EQ(ballLog->collisionEnter, 1);
    EXPECT_EQ(skinLog->collisionEnter, 1);
    // The child has no body of its own, so its collider must attach to the one found on its
    // parent.
    EXPECT_EQ(skin->GetComponent<CircleCollider2D>()->attachedRigidbody(), Body(ball));
    // The body rests with the child's circle on the floor: centre 0.25 above it, body 0.5 higher.
    EXPECT_NEAR(ball->transform()->position().y, 0.75f, 0.02f);
    EXPECT_EQ(floorLog->lastEnter.gameObject(), ball) << "the other side's body object";
}

TEST_F(ContactsTest, DestroyingObjectsInsideCallbacksIsSafe) {
    GameObject* wall = Box("wall", {0, 0}, {1, 6});
    auto* wallLog = Log(wall);
    std::vector<Ref<GameObject>> bullets;
    for (int i = 0; i < 5; ++i) {
        // The bullets fly 1 apart with radius 0.1, at y from -2 to 2, against a wall reaching from
        // -3 to 3. They do not touch each other, and having the same start and speed they reach
        // the wall together, so several are destroyed in one round of callbacks.
        GameObject* b = Ball("bullet" + std::to_string(i), {-3, -2.f + i}, 0.1f, {20, 0});
        auto* log = Log(b);
        // Captures b by value: each callback must keep its own bullet after the loop has moved on.
        log->onEnter = [b](Collider2D&) { Destroy(b); };
        bullets.emplace_back(b);
    }
    // The wall also destroys whatever touches it second.
    int hits = 0;
    wallLog->onEnter = [&hits](Collider2D& other) {
        // The second bullet is destroyed both by the wall and by its own callback, and this must
        // still count as one enter and one exit.
        if (++hits == 2) Destroy(other.gameObject());
    };
    Steps(20);
    for (auto& b : bullets) EXPECT_FALSE(b) << "every bullet is gone";
    EXPECT_EQ(wallLog->collisionEnter, 5);
    EXPECT_EQ(wallLog->collisionExit, 5) << "each destroyed bullet ends its contact";
}

// A coin collected in its enter callback switches its collider off: the exit follows once the
// current round of callbacks is over, never in the middle of one.
TEST_F(ContactsTest, ExitsCausedByACallbackComeAfterTheCurrentRound) {
    GameObject* coin = Box("coin", {0, 0}, {1, 1}, "Item", true);
    GameObject* ball = Ball("ball", {-2, 0}, 0.3f, {10, 0});
    auto* coinLog = Log(coin);
    auto* ballLog = Log(ball);
    std::vector<std::string> order;
    coinLog->onEnter = [&](Collider2D&) {
        // Ends the contact from inside its own enter callback. The ball must still be told of the
        // enter, whichever of the two objects is called first.
        coin->GetComponent<Collider2D>()->SetEnabled(false);
        order.push_back("coin collected");
    };
    ballLog->onEnter = [&](Collider2D&) { order.push_back("ball entered"); };
    float delta = -1;
    // A local class cannot use the test's local variables, so the result leaves through a pointer.
    // It has to be set before an exit can arrive, as the callback writes through it unchecked.
    struct DeltaProbe : Component {
        float* out;
        void OnTriggerExit2D(Collider2D&) override { *out = Time::deltaTime(); }
    };
    auto* probe = ball->AddComponent<DeltaProbe>();
    probe->out = &delta;
    // Makes the fixed step differ from the 1/60 s frame, about 0.0167, so the value the probe
    // stores shows which of the two the callback saw.
    Time::SetFixedDeltaTime(0.01f);
    for (int i = 0; i < 30; ++i) Step(1, 1.0 / 60);
    // Only the number of enters is checked, since which side is called first is not part of the
    // rule.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(ballLog->Changes(), (Events{"TriggerEnter:coin", "TriggerExit:coin"}));
    EXPECT_EQ(coinLog->Changes(), (Events{"TriggerEnter:ball", "TriggerExit:ball"}));
    EXPECT_FLOAT_EQ(delta, 0.01f) << "callbacks of the step see the fixed step as deltaTime";
}

TEST_F(ContactsTest, LayerMatrixDecidesWhoMeets) {
    GameObject* cannon = Box("cannon", {0, 0}, {1, 1}, "BulletCannon");
    GameObject* bullet = Ball("bullet", {-2, 0}, 0.2f, {5, 0});
    // Ball puts its object on the Ball layer, so the layer under test has to be set afterwards.
    bullet->SetLayer(Layer("Bullet"));
    Log(cannon);
    Steps(40);
    EXPECT_EQ(Log(cannon)->events.size(), 0u) << "bullets pass through turrets";
    EXPECT_GT(bullet->transform()->position().x, 2);

    // Each part of this test has its own row, at y = 0, -4 and -8, so objects left over from one
    // part do not get in the way of the next.
    GameObject* wall = Box("wall", {0, -4}, {1, 1});
    GameObject* ball = Ball("ball", {-2, -4}, 0.3f, {5, 0});
    Log(wall);
    Physics2D::IgnoreLayerCollision(Layer("Ball"), Layer("Wall"));
    // Asked with the layers swapped: an ignored pair holds in both directions.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layer("Wall"), Layer("Ball")));
    Steps(40);
    EXPECT_EQ(Log(wall)->events.size(), 0u);
    EXPECT_GT(ball->transform()->position().x, 2);
    Physics2D::IgnoreLayerCollision(Layer("Ball"), Layer("Wall"), false);

    // An object moved to another layer at run time follows that layer's rules.
    GameObject* gate = Box("gate", {0, -8}, {1, 1});
    GameObject* shot = Ball("shot", {-2, -8}, 0.2f, {5, 0});
    shot->SetLayer(Layer("PlayerSkill"));
    // The gate first takes a layer that PlayerSkill passes through, so the shot ends up beyond it
    // and can be sent back once the layer has changed.
    gate->SetLayer(Layer("Ball"));
    Log(gate);
    Steps(40);
    EXPECT_EQ(Log(gate)->events.size(), 0u);
    gate->SetLayer(Layer("Wall"));
    // The shot has already crossed to the right, so it is turned round to meet the same gate
    // again, now on the Wall layer.
    Body(shot)->SetVelocity({-5, 0});
    Steps(40);
    EXPECT_EQ(Log(gate)->collisionEnter, 1);
}

TEST_F(ContactsTest, IgnoredColliderPairsDoNotMeet) {
    GameObject* wall = Box("wall", {0, 0}, {1, 1});
    GameObject* ball = Ball("ball", {-2, 0}, 0.3f, {5, 0});
    // Set before the first step and for these two colliders only. They keep the Ball and Wall
    // layers, which otherwise collide, so the pass through is due to the pair being ignored.
    Physics2D::IgnoreCollision(*wall->GetComponent<Collider2D>(),
                               *ball->GetComponent<Collider2D>());
    Log(wall);
    Steps(40);
    EXPECT_EQ(Log(wall)->events.size(), 0u);
    EXPECT_GT(ball->transform()->position().x, 2);
}

}  // namespace
