/*
 * Checks which collider shapes and body values the physics layer accepts, and that bad ones are
 * refused with a logged error while the simulation continues. The parameterized cases each build
 * one faulty collider, which must end with no shapes and exactly one error. The remaining tests
 * cover zero scale, splitting of polygons, refused Rigidbody2D values and components read from
 * prefab JSON. A LogCapture has to exist before the action whose messages it counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Comparisons with NaN are false, so a test such as "size <= 0" would let it through; the cases
// using it catch checks written that way round.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Geometry Box2D would assert on never reaches it: the collider is refused with an error
// naming the object, once, and the world goes on.
struct BadShape {
    const char* name;
    // Adds the faulty collider to the given object and returns it, so the test can look at its
    // shapes afterwards.
    std::function<Collider2D*(GameObject*)> make;
    // A fragment the log must contain; most cases give only the part that states the reason.
    const char* error;
    friend void PrintTo(const BadShape& c, std::ostream* os) { *os << c.name; }
};

class BadShapeTest : public PhysicsTest, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadShapeTest, IsRefusedWithAnErrorNamingTheObject) {
    LogCapture capture;
    GameObject* level = GameObject::Create("level");
    // The parent makes the object's path 'level/bad', which shows that errors give the whole path
    // and not just the name.
    GameObject* bad = GameObject::Create("bad", level->transform());
    Collider2D* collider = GetParam().make(bad);
    GameObject* ball = Ball("ball", {-3, 0}, 0.3f, {5, 0});
    // Several steps run so that an error repeated on each one would push the count below past 1.
    Steps(5);
    EXPECT_EQ(collider->shapeCount(), 0);
    EXPECT_EQ(capture.Count("on 'level/bad'"), 1)
        << (capture.Lines().empty() ? "" : capture.Lines()[0]);
    EXPECT_TRUE(capture.Contains(GetParam().error))
        << (capture.Lines().empty() ? "" : capture.Lines()[0]);
    EXPECT_TRUE(capture.Contains("the collider is left out"));
    // At 5 units/s the ball should be near -2.5 after five steps; any progress proves that
    // stepping was not halted.
    EXPECT_GT(ball->transform()->position().x, -3) << "the world goes on";
}

template <class T>
T* Add(GameObject* go) {
    // Returns the concrete type, so the lambdas can call its setters before the pointer converts
    // to Collider2D*.
    return go->AddComponent<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BadShapeTest,
    ::testing::Values(
        BadShape{"ZeroSizeBox",
                 [](GameObject* g) {
                     auto* b = Add<BoxCollider2D>(g);
                     // One side of zero is enough for refusal although the other is valid. This
                     // case also fixes the wording and number format of the message.
                     b->SetSize({0, 1});
                     return b;
                 },
                 "BoxCollider2D on 'level/bad': size (0.000000, 1.000000) is not positive"},
        BadShape{"NegativeBox",
                 [](GameObject* g) {
                     auto* b = Add<BoxCollider2D>(g);
                     // The other side is positive, so each side has to be checked separately.
                     b->SetSize({2, -1});
                     return b;
                 },
                 "is not positive"},
        BadShape{"NaNBox",
                 [](GameObject* g) {
                     auto* b = Add<BoxCollider2D>(g);
                     b->SetSize({kNaN, 1});
                     return b;
                 },
                 "is not positive"},
        BadShape{"ZeroCircle",
                 [](GameObject* g) {
                     auto* c = Add<CircleCollider2D>(g);
                     c->SetRadius(0);
                     return c;
                 },
                 "CircleCollider2D on 'level/bad': radius"},
        BadShape{"CollinearPolygon",
                 [](GameObject* g) {
                     auto* p = Add<PolygonCollider2D>(g);
                     // Three distinct points on one line: the count is sufficient, but they
                     // enclose nothing.
                     p->SetPoints({{0, 0}, {1, 0}, {2, 0}});
                     return p;
                 },
                 "polygon has no area"},
        BadShape{"RepeatedPoints",
                 [](GameObject* g) {
                     auto* p = Add<PolygonCollider2D>(g);
                     // Four points pass a count check, yet only two are distinct, so no area
                     // remains.
                     p->SetPoints({{0, 0}, {0, 0}, {0, 0}, {1, 1}});
                     return p;
                 },
                 "polygon has no area"},
        BadShape{"TinyPolygon",
                 [](GameObject* g) {
                     auto* p = Add<PolygonCollider2D>(g);
                     // The area is 0.0000005, small but not zero, so comparing with exactly 0
                     // would not catch it.
                     p->SetPoints({{0, 0}, {0.001f, 0}, {0.001f, 0.001f}});
                     return p;
                 },
                 "polygon has no area"},
        BadShape{"CrossedPolygon",
                 [](GameObject* g) {
                     auto* p = Add<PolygonCollider2D>(g);
                     // The edge from (0, 0) to (2, 2) meets the one from (2, 0) to (0, 1) at x =
                     // 2/3. The signed area is -1, so an area check alone would accept this
                     // outline.
                     p->SetPoints({{0, 0}, {2, 2}, {2, 0}, {0, 1}});
                     return p;
                 },
                 "polygon crosses itself"},
        BadShape{"TwoPointPolygon",
                 [](GameObject* g) {
                     auto* p = Add<PolygonCollider2D>(g);
                     p->SetPoints({{0, 0}, {1, 1}});
                     return p;
                 },
                 "at least 3 points"},
        BadShape{"NaNPolygon",
                 [](GameObject* g) {
                     auto* p = Add<PolygonCollider2D>(g);
                     // Only one coordinate is bad, and it is not in the first point, so every
                     // point has to be looked at.
                     p->SetPoints({{0, 0}, {kNaN, 1}, {1, 0}});
                     return p;
                 },
                 "not a finite number"},
        BadShape{"RepeatedEdgePoint",
                 [](GameObject* g) {
                     auto* e = Add<EdgeCollider2D>(g);
                     // The first two points are 0.001 apart: distinct, but too close for a usable
                     // segment.
                     e->SetPoints({{0, 0}, {0, 0.001f}, {1, 0}});
                     return e;
                 },
                 "edge points closer together"},
        BadShape{"OnePointEdge",
                 [](GameObject* g) {
                     auto* e = Add<EdgeCollider2D>(g);
                     e->SetPoints({{0, 0}});
                     return e;
                 },
                 "at least 2 points"},
        BadShape{"FarAway",
                 [](GameObject* g) {
                     // The position is set before the collider is added. The box keeps its default
                     // size, so the position alone is at fault.
                     g->transform()->SetPosition({1e9f, 0, 0});
                     return Add<BoxCollider2D>(g);
                 },
                 "not a finite position inside the world"},
        BadShape{"NaNPosition",
                 [](GameObject* g) {
                     // NaN is neither near nor far, so a distance limit needs to reject it as well
                     // as large values.
                     g->transform()->SetPosition({kNaN, 0, 0});
                     return Add<CircleCollider2D>(g);
                 },
                 "not a finite position inside the world"}),
    [](const auto& info) { return std::string(info.param.name); });

class ShapeValidationTest : public PhysicsTest {};

TEST_F(ShapeValidationTest, AColliderScaledToNothingHasNoShapesAndNoError) {
    LogCapture capture;
    GameObject* box = Box("box", {0, 0}, {1, 1});
    // Scaling to zero is treated as a valid state, unlike a size of zero set on the collider: the
    // shapes go, but nothing is logged.
    box->transform()->SetLocalScale({0, 1, 1});
    Steps(2);
    EXPECT_EQ(box->GetComponent<Collider2D>()->shapeCount(), 0);
    // Restoring the scale must bring the shape back without any call on the collider itself.
    box->transform()->SetLocalScale({2, 1, 1});
    Steps(1);
    EXPECT_EQ(box->GetComponent<Collider2D>()->shapeCount(), 1);
    // Size 1 times scale 2 gives a width of 2; the tolerance leaves room for a small margin around
    // the shape.
    EXPECT_NEAR(box->GetComponent<Collider2D>()->bounds().size().x, 2, 0.05f);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ShapeValidationTest, ConcaveAndLargePolygonsAreSplitIntoConvexParts) {
    GameObject* go = GameObject::Create("L");
    auto* poly = go->AddComponent<PolygonCollider2D>();
    // An L: the notch at (1.5, 1.5) is outside.
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    const uint32_t all = Physics2D::kAllLayers;
    // This point and the next lie in different arms of the L, so losing either part in the split
    // would show.
    EXPECT_NE(Physics2D::OverlapPoint({0.5f, 1.5f}, all), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({1.5f, 0.5f}, all), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}, all), nullptr);
    // The exact number depends on how the outline is cut, but a concave one needs at least two
    // convex parts.
    EXPECT_GE(poly->shapeCount(), 2);

    // A 20-sided circle-like polygon: more vertices than one convex shape may hold.
    std::vector<Vector2> ring;
    // Each step is a twentieth of a full turn, giving a ring of radius 2 around (10, 0).
    for (int i = 0; i < 20; ++i)
        ring.push_back({2 * std::cos(i * 0.314159f) + 10, 2 * std::sin(i * 0.314159f)});
    auto* round = GameObject::Create("round")->AddComponent<PolygonCollider2D>();
    round->SetPoints(ring);
    EXPECT_NE(Physics2D::OverlapPoint({10, 0}, all), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({11.8f, 0}, all), nullptr);
    // Box2D allows 8 vertices per polygon. A 20-sided outline divides into 18 triangles and one
    // part covers at most 6 of them, so three parts are the minimum.
    EXPECT_GE(round->shapeCount(), 3);
    // Clockwise input works as well as counter-clockwise.
    std::reverse(ring.begin(), ring.end());
    // Setting points again replaces the old outline; the next query has to see the rebuilt shapes
    // without a step in between.
    round->SetPoints(ring);
    EXPECT_NE(Physics2D::OverlapPoint({10, 1.5f}, all), nullptr);
}

TEST_F(ShapeValidationTest, RigidbodyRefusesValuesBox2DCannotTake) {
    LogCapture capture;
    GameObject* ball = Ball("ball", {0, 0}, 0.3f, {1, 2});
    Rigidbody2D* rb = Body(ball);
    rb->SetVelocity({kNaN, 0});
    rb->SetDrag(-1);
    rb->SetAngularDrag(kNaN);
    rb->SetMass(0);
    rb->SetPosition({std::numeric_limits<float>::infinity(), 0});
    rb->MovePosition({kNaN, kNaN});
    rb->AddForce({0, kNaN});
    rb->SetGravityScale(kNaN);
    // One error for each of the eight calls above. A new bad call in this test must raise the
    // number too.
    EXPECT_EQ(capture.Count("Rigidbody2D on 'ball'"), 8);
    Steps(50);
    // One second at the initial velocity (1, 2) ends at exactly that point, so none of the refused
    // values altered the motion.
    EXPECT_NEAR(ball->transform()->position().x, 1, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 2, 1e-3f);
    // Refused setters keep the earlier value rather than clamping the new one.
    EXPECT_FLOAT_EQ(rb->drag(), 0);
    EXPECT_FLOAT_EQ(rb->mass(), 1);
}

TEST_F(ShapeValidationTest, ComponentsAreDeclaredInPrefabs) {
    LogCapture capture;
    PrefabBuilder builder("test.prefab.json");
    auto root = builder.Build(nlohmann::json::parse(R"({
        "name": "level", "children": [
          {"name": "wall", "layer": "Wall", "transform": {"position": [3, 0, 0]},
           "components": [{"type": "BoxCollider2D", "size": [1, 4],
                           "sharedMaterial": {"friction": 0, "bounciness": 1}}]},
          {"name": "ball", "layer": "Ball", "tag": "Ball",
           "components": [{"type": "Rigidbody2D", "bodyType": 0, "drag": 0.5, "gravityScale": 0,
                           "collisionDetection": 1, "freezeRotation": true},
                          {"type": "CircleCollider2D", "radius": 0.3, "offset": [0, 0]}]},
          {"name": "zone", "components": [{"type": "PolygonCollider2D", "isTrigger": true,
                                           "points": [[-1, -1], [0, -1], [0, 0]]}]},
          {"name": "rim", "components": [{"type": "EdgeCollider2D", "points": [[0, 5], [2, 5], [2, 7]]}]}
        ]})"));
    // Stops the test here, because root is dereferenced on the next line.
    ASSERT_TRUE(builder.Errors().empty()) << builder.Errors()[0];
    GameObject* level = Instantiate(*root);
    Rigidbody2D* rb = level->transform()->Find("ball")->gameObject()->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    auto* wall = level->transform()->Find("wall")->gameObject()->GetComponent<BoxCollider2D>();
    EXPECT_FLOAT_EQ(wall->size().y, 4);
    EXPECT_FLOAT_EQ(wall->bounciness(), 1);
    EXPECT_TRUE(
        level->transform()->Find("zone")->gameObject()->GetComponent<Collider2D>()->isTrigger());
    rb->SetVelocity({5, 0});
    // The ball touches the wall at x = 2.2, its face at 2.5 less the radius. Even with drag 0.5 it
    // could cover about 3.3 units in 40 steps, so it arrives and turns back. The zone touches the
    // ball's start but is a trigger and does not block it.
    Steps(40);
    EXPECT_LT(rb->velocity().x, 0) << "bounced off the wall";
    // Three edge points make two segments, each with a shape of its own.
    EXPECT_EQ(
        level->transform()->Find("rim")->gameObject()->GetComponent<Collider2D>()->shapeCount(), 2);
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0];

    // A separate builder keeps this error list apart from the one that had to be empty above.
    PrefabBuilder bad("bad.prefab.json");
    bad.Build(nlohmann::json::parse(R"({"name": "x", "components": [
        {"type": "CircleCollider2D", "sharedMaterial": {"friction": -1}}]})"));
    // Must be an ASSERT, since the following check reads the first element.
    ASSERT_EQ(bad.Errors().size(), 1u);
    EXPECT_NE(bad.Errors()[0].find("'friction' must be a finite number not below 0"),
              std::string::npos)
        << bad.Errors()[0];
}

}  // namespace
