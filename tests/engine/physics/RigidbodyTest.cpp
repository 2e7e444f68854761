/*
 * Checks how a Rigidbody2D and its object's transform drive each other through the physics world.
 * A typical test builds balls and boxes with the fixture's helpers, runs fixed steps of 0.02 s
 * with Steps, and compares positions and velocities with values worked out by hand. Changes to a
 * transform reach the body at the next step or query, while the body's own setters write the
 * transform at once. Collisions are counted by a log component, which must be attached before the
 * steps it is to observe.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, DynamicBodiesMoveTheirTransformAndKeepItsDepth) {
    GameObject* ball = Ball("ball", {1, 2}, 0.3f, {5, 0});
    // The body is two-dimensional and has no depth, so the 7 can only survive if syncing writes x
    // and y and leaves z alone.
    ball->transform()->SetPosition({1, 2, 7});
    Body(ball)->SetAngularVelocity(90);
    Steps(50);  // one second
    Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 6, 1e-3f);
    EXPECT_NEAR(p.y, 2, 1e-5f) << "no gravity unless a body asks for it";
    EXPECT_FLOAT_EQ(p.z, 7);
    // Angular drag of 0.05 divides the spin by 1.001 each step. The factor at the halfway step,
    // 25, approximates the average over 50 steps: 90 * 0.975 is about 87.8 degrees, and the
    // tolerance of 1 covers the approximation.
    EXPECT_NEAR(ball->transform()->eulerAngles().z, 90 * std::pow(1.f / (1 + 0.02f * 0.05f), 25.f),
                1.f);
    EXPECT_NEAR(Body(ball)->position().x, 6, 1e-3f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {2, 1});
    Steps(5);
    ball->transform()->SetPosition({10, 10, 0});
    Steps(1);
    // The teleport is taken in before the step integrates, so the ball moves on from 10 by 2 *
    // 0.02 = 0.04.
    EXPECT_NEAR(ball->transform()->position().x, 10.04f, 1e-4f);
    EXPECT_NEAR(Body(ball)->velocity().x, 2, 1e-5f);
    // The body's own setters move the transform at once.
    Body(ball)->SetPosition({-3, 4});
    // No step runs between the setter and this check, so the transform must have been written by
    // the setter itself.
    EXPECT_FLOAT_EQ(ball->transform()->position().x, -3);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 4);
    Body(ball)->SetRotation(30);
    EXPECT_NEAR(ball->transform()->eulerAngles().z, 30, 1e-3f);
}

// The body's setters move only what they name; a change the transform had taken meanwhile
// (and not yet passed on) reaches the body too, as it would have at the next step.
TEST_F(RigidbodyTest, ATransformChangeBeforeTheBodysOwnSetterIsNotLost) {
    struct Case {
        const char* what;
        // Changes the transform first and leaves that change unsynced when setter runs on the
        // body. The two touch different parts of the pose, so both must show in the expected
        // position and degrees.
        std::function<void(GameObject&)> pending;
        std::function<void(Rigidbody2D&)> setter;
        Vector2 position;
        float degrees;
    };
    const std::vector<Case> cases = {
        {"a turn, then a new position",
         [](GameObject& go) { go.transform()->SetRotation(QuaternionFromZ(90)); },
         [](Rigidbody2D& rb) {
             rb.SetPosition({2, 0});
         },
         {2, 0},
         90},
        {"a move, then a new rotation",
         [](GameObject& go) {
             go.transform()->SetPosition({0, 3, 0});
         },
         [](Rigidbody2D& rb) { rb.SetRotation(45); },
         {0, 3},
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* ball = Ball("ball", {0, 0}, 0.3f, {0, 0});
        // Brings body and transform into agreement, so that the pending change below is the only
        // one outstanding.
        Steps(1);
        c.pending(*ball);
        c.setter(*Body(ball));
        // If the setter had written the body's stale pose over the transform, the pending change
        // would be gone by now: the first case would end at 0 degrees, not 90.
        Steps(1);
        EXPECT_NEAR(Body(ball)->position().x, c.position.x, 1e-4f);
        EXPECT_NEAR(Body(ball)->position().y, c.position.y, 1e-4f);
        EXPECT_NEAR(Body(ball)->rotation(), c.degrees, 1e-3f);
        EXPECT_NEAR(ball->transform()->eulerAngles().z, c.degrees, 1e-3f);
        DestroyImmediate(ball);
    }
}

// The world skips the placement check of bodies whose transforms did not move since the last
// sync: a move of any object above one must still reach it, before the step and before a query.
TEST_F(RigidbodyTest, MovingAnObjectAboveABodyTeleportsItBeforeTheStepAndTheQueries) {
    GameObject* layout = GameObject::Create("layout");
    GameObject* holder = GameObject::Create("holder", layout->transform());
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {0, 0});
    ball->transform()->SetParent(holder->transform(), false);
    // Lets the body settle as unmoved, the state in which the placement check is skipped.
    Steps(3);
    layout->transform()->SetPosition({0, 10, 0});
    const uint32_t all = Physics2D::kAllLayers;
    // No step has run since the move, so the query itself has to sync the body. The ball's local
    // position never changed; only its grandparent moved.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 10}, all), ball->GetComponent<Collider2D>());
    Steps(1);
    EXPECT_NEAR(Body(ball)->position().y, 10, 1e-4f);
    holder->transform()->SetLocalPosition({5, 0, 0});
    Steps(1);
    EXPECT_NEAR(Body(ball)->position().x, 5, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 10, 1e-4f);
    // The ball is now at (5, 10), so its former place must be empty; a shape left behind would
    // still be found here.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 10}, all), nullptr);
}

TEST_F(RigidbodyTest, GravityScaleDragAndFreezeRotation) {
    GameObject* faller = Ball("faller", {0, 0}, 0.3f, {0, 0});
    Body(faller)->SetGravityScale(1);
    GameObject* slowed = Ball("slowed", {0, 5}, 0.3f, {10, 0});
    Body(slowed)->SetDrag(2);
    Steps(50);
    // Updating speed before position overshoots the exact fall slightly: 9.81 * 0.02 * 0.02 * (1 +
    // ... + 50) is about 5.00 against 4.905, within the tolerance of 0.15.
    EXPECT_NEAR(faller->transform()->position().y, -0.5f * 9.81f, 0.15f);
    // Drag of 2 divides the speed by 1.04 each step, leaving about 1.41 of the initial 10 after 50
    // steps.
    EXPECT_NEAR(Body(slowed)->velocity().x, 10 * std::pow(1 / (1 + 0.02f * 2), 50.f), 1e-3f);

    // A ball rolling on a rough floor spins, unless its rotation is frozen.
    Box("floor", {0, -10.5f}, {40, 1});
    // The floor's top is at -10, so this ball of radius 0.3 starts just touching it. Its top at
    // -9.4 clears the shelf's underside at -9.25.
    GameObject* roller = Ball("roller", {-5, -9.7f}, 0.3f, {4, 0}, 0, 1);
    // Starts 0.25 above the shelf's top at -8.75 and lands on it well within the 25 steps.
    GameObject* slider = Ball("slider", {-5, -8.2f}, 0.3f, {4, 0}, 0, 1);
    Box("shelf", {0, -9}, {40, 0.5f});
    Body(roller)->SetGravityScale(1);
    Body(slider)->SetGravityScale(1);
    Body(slider)->SetFreezeRotation(true);
    Steps(25);
    // Angular velocity is in degrees per second. Rolling at just 1 unit/s with radius 0.3 already
    // gives about 190; fabs makes the direction irrelevant.
    EXPECT_GT(std::fabs(Body(roller)->angularVelocity()), 100);
    EXPECT_FLOAT_EQ(Body(slider)->angularVelocity(), 0);
    EXPECT_FLOAT_EQ(slider->transform()->eulerAngles().z, 0);
}

TEST_F(RigidbodyTest, ABodyThatIsNotSimulatedStaysPutAndKeepsItsVelocity) {
    GameObject* wall = Box("wall", {0, 0}, {1, 4});
    // The ball's right edge is at -0.4 and the wall's left face at -0.5, so they overlap from the
    // start and a simulated body would report a contact.
    GameObject* ball = Ball("ball", {-0.7f, 0}, 0.3f, {3, 0});
    auto* log = Log(ball);
    Body(ball)->SetSimulated(false);
    Steps(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().x, -0.7f);
    EXPECT_EQ(log->collisionEnter, 0) << "no contacts while not simulated";
    EXPECT_EQ(Physics2D::OverlapPoint({-0.7f, 0}, Physics2D::kAllLayers), nullptr) << "nor queries";
    EXPECT_FLOAT_EQ(Body(ball)->velocity().x, 3);
    // Moved while off, then back on: it starts where it was put, with its old velocity.
    Body(ball)->SetPosition({-3, 0});
    Body(ball)->SetSimulated(true);
    Steps(5);
    EXPECT_NEAR(ball->transform()->position().x, -3 + 5 * 0.02f * 3, 1e-4f);
    // The ball touches the wall at x = -0.8, which is 2.2 units from -3. The 45 steps since it was
    // switched on allow 2.7 units, enough for one hit.
    Steps(40);
    EXPECT_EQ(log->collisionEnter, 1);
    (void)wall;
}

TEST_F(RigidbodyTest, KinematicBodiesPushWhateverIsInTheirWay) {
    // MovePosition sweeps the body over one step; afterwards it is at rest again.
    GameObject* pusher = Box("pusher", {-2, 0}, {1, 1}, "MoveBox");
    auto* body = pusher->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {0, 0}, 0, 0);
    for (int i = 1; i <= 10; ++i) {
        // Moving 0.2 per step of 0.02 s amounts to 10 units/s. The box's right face starts at -1.5
        // and meets the ball's left edge at -0.3 after six steps.
        body->MovePosition({-2 + 0.2f * i, 0});
        Steps(1);
        EXPECT_NEAR(body->position().x, -2 + 0.2f * i, 1e-4f);
        EXPECT_FLOAT_EQ(body->velocity().x, 0);
    }
    EXPECT_GT(Body(ball)->velocity().x, 5) << "the ball was struck at 10 units/s";

    // A kinematic wall moved by its transform (as tweens do) strikes the same way.
    GameObject* wall = Box("wall", {-2, 5}, {1, 1}, "Wall");
    wall->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* ball2 = Ball("ball2", {0, 5}, 0.3f, {0, 0}, 0, 0);
    for (int i = 1; i <= 10; ++i) {
        // Nothing sets a velocity here, so the push has to be derived from how far the transform
        // moved since the last step.
        wall->transform()->SetPosition({-2 + 0.2f * i, 5, 0});
        Steps(1);
    }
    EXPECT_GT(Body(ball2)->velocity().x, 5);
    EXPECT_NEAR(wall->transform()->position().x, 0, 1e-4f);
}

// Fast bodies do not pass through walls between steps.
struct TunnelCase {
    const char* name;
    float speed;
    float wallThickness;
    RigidbodyType2D wallBody;  // Static: no body
    // Applies to the bullet's collider, not the wall's; the bullet then passes through and only
    // reports the overlap.
    bool trigger;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const TunnelCase& c, std::ostream* os) { *os << c.name; }
};

class TunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, FastBulletsDoNotTunnel) {
    const TunnelCase& c = GetParam();
    GameObject* wall = Box("wall", {0, 0}, {c.wallThickness, 4});
    if (c.wallBody != RigidbodyType2D::Static) {
        auto* rb = wall->AddComponent<Rigidbody2D>();
        rb->SetBodyType(c.wallBody);
        // The heavy mass keeps a dynamic wall almost still when hit, so the bullet rebounds rather
        // than carrying it along.
        rb->SetMass(1000);
    }
    // At 90 units/s the bullet covers 1.8 units per step, yet it overlaps a wall 0.05 thick only
    // over a stretch of 0.25. Checking end positions alone could miss the wall.
    GameObject* bullet = Ball("bullet", {-5, 0.3f}, 0.1f, {c.speed, 0}, 1, 0);
    Body(bullet)->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    bullet->GetComponent<CircleCollider2D>()->SetIsTrigger(c.trigger);
    auto* log = Log(bullet);
    Steps(30);
    if (c.trigger) {
        // The overlap with the wall of thickness 1 spans 1.2 units and a step covers 0.9, so the
        // bullet is inside at -0.5 and again at 0.4; entering still counts once.
        EXPECT_EQ(log->triggerEnter, 1);
    } else {
        EXPECT_EQ(log->collisionEnter, 1);
        EXPECT_LT(bullet->transform()->position().x, 0) << "bounced back on the near side";
        EXPECT_LT(Body(bullet)->velocity().x, 0);
    }
}

// The lambda turns each case's name into part of the test's name, so names must be unique and free
// of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Walls, TunnelTest,
    ::testing::Values(TunnelCase{"StaticWall45", 45, 1, RigidbodyType2D::Static, false},
                      TunnelCase{"ThinStaticWall45", 45, 0.05f, RigidbodyType2D::Static, false},
                      TunnelCase{"ThinKinematicWall90", 90, 0.05f, RigidbodyType2D::Kinematic,
                                 false},
                      TunnelCase{"ThinDynamicWall90", 90, 0.05f, RigidbodyType2D::Dynamic, false},
                      TunnelCase{"TriggerBulletWall45", 45, 1, RigidbodyType2D::Static, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ForcesImpulsesAndTorque) {
    GameObject* a = Ball("a", {0, 0}, 0.5f, {0, 0});
    GameObject* b = Ball("b", {5, 0}, 0.5f, {0, 0});
    Body(a)->SetMass(2);
    Body(a)->AddForce({4, 0}, ForceMode2D::Impulse);
    // An impulse changes the velocity without waiting for a step: 4 / mass 2 = 2. The mass
    // therefore has to be set first.
    EXPECT_NEAR(Body(a)->velocity().x, 2, 1e-5f);
    for (int i = 0; i < 50; ++i) {
        // A force lasts for one step, so it is added again before each one: 50 * 0.02 s * 1 = 1
        // unit/s.
        Body(b)->AddForce({0, 1});  // one second of 1 N on 1 kg
        Steps(1);
    }
    EXPECT_NEAR(Body(b)->velocity().y, 1, 1e-3f);
    Body(b)->AddTorque(1, ForceMode2D::Impulse);
    EXPECT_GT(Body(b)->angularVelocity(), 0);
    EXPECT_FLOAT_EQ(Body(a)->mass(), 2);
}

TEST_F(RigidbodyTest, CollidersFindANewBodyWhenTheirsGoes) {
    GameObject* parent = GameObject::Create("parent");
    auto* rb = parent->AddComponent<Rigidbody2D>();
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* circle = child->AddComponent<CircleCollider2D>();
    Steps(1);
    // The collider has no body on its own object and attaches to the one on its parent.
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    Destroy(rb);
    Steps(1);
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(circle->shapeCount(), 1) << "now a static collider";
    // Finding the circle shows that its shape was rebuilt in the world and did not vanish with the
    // body.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::kAllLayers), circle);
}

TEST_F(RigidbodyTest, ACopyOfAMovingBallStartsAtRestWhereItIsPlaced) {
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {3, 0});
    Steps(10);
    GameObject* copy = Instantiate(*ball, Vector3(0, 5, 0), Quaternion(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(Body(copy)->velocity().x, 0);
    EXPECT_NEAR(Body(copy)->position().y, 5, 1e-4f);
    Steps(10);
    EXPECT_NEAR(copy->transform()->position().x, 0, 1e-4f);
    // The original moves through both runs, 20 * 0.02 * 3 = 1.2, so copying it did not disturb its
    // velocity.
    EXPECT_NEAR(ball->transform()->position().x, 1.2f, 1e-3f);
}

TEST_F(RigidbodyTest, AWorldBelongsToItsEngine) {
    Ball("ball", {0, 0}, 0.3f, {1, 0});
    Steps(2);
    EXPECT_EQ(Physics2D::BodyCount(), 1);
    // A new engine (which may well sit at the same address) starts with an empty world.
    mEngine.reset();
    // The reset comes first because assigning directly would construct the new engine while the
    // old one is still alive.
    mEngine = std::make_unique<Engine>(EngineOptions{&mClock, AssetRoot()});
    EXPECT_EQ(Physics2D::BodyCount(), 0);
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {1, 0});
    Steps(50);
    EXPECT_NEAR(ball->transform()->position().x, 1, 1e-3f) << "and steps it";
}

}  // namespace
