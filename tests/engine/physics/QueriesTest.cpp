#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/ShapeList.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class QueriesTest : public PhysicsTest {
protected:
    uint32_t AimMask() const {
        return ProjectSettings::GetMask({"Wall", "Target", "MoveBox", "BulletCannon"});
    }
};

// A closed outline: one fixture of a chain shape with a child per edge, as a tile map's
// outline is. Box2D reports such a fixture once per child its query box touches.
class LoopCollider : public Collider2D {
public:
    std::vector<Vector2> outline;

protected:
    void DescribeShapes(ShapeList& shapes) const override { shapes.AddLoop(outline); }
    uint64_t GeometryHash() const override { return outline.size(); }
};

Vector2 Reflect(Vector2 d, Vector2 n) {
    return d - 2 * glm::dot(d, n) * n;
}

// The aim line's cast: a 0.3 circle starting 0.3 ahead of the ball, towards a wall whose surface
// is 2 units ahead. The circle's centre at contact is 1.7 units out.
TEST_F(QueriesTest, CircleCastGivesTheCentroidAtContactAndTheNormalToReflectOn) {
    Box("wall", {2.5f, 0}, {1, 10});
    const Vector2 ball(0, 0);
    for (float degrees : {0.f, 30.f, -45.f}) {
        Vector2 dir(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
        auto hits = Physics2D::CircleCastAll(ball + dir * 0.3f, 0.3f, dir, 40, AimMask());
        ASSERT_EQ(hits.size(), 1u) << degrees;
        const RaycastHit2D& hit = hits[0];
        EXPECT_NEAR(hit.centroid.x, 1.7f, 1e-4f) << degrees;
        EXPECT_NEAR(hit.point.x, 2.f, 1e-4f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
        EXPECT_NEAR(hit.normal.y, 0, 1e-5f);
        EXPECT_NEAR(hit.distance, 1.7f / std::cos(degrees * kDeg2Rad) - 0.3f, 1e-4f);
        EXPECT_NEAR(hit.fraction, hit.distance / 40, 1e-6f);
        Vector2 out = Reflect(dir, hit.normal);
        EXPECT_NEAR(out.x, -dir.x, 1e-5f);
        EXPECT_NEAR(out.y, dir.y, 1e-5f);
    }
    // Straight ahead the first bend lies 1.7 units from the ball.
    auto hit = Physics2D::CircleCast({0.3f, 0}, 0.3f, {1, 0}, 40, AimMask());
    EXPECT_NEAR(glm::distance(hit.centroid, ball), 1.7f, 1e-4f);
}

TEST_F(QueriesTest, CircleCastAllReportsEveryColliderNearestFirst) {
    Box("far", {6.5f, 0}, {1, 10});
    Box("target", {3, 0}, {1, 1}, "Target");
    GameObject* round = GameObject::Create("round");
    round->SetLayer(Layer("BulletCannon"));
    round->transform()->SetPosition({4.5f, 0.5f, 0});
    round->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    auto hits = Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, 40, AimMask());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "target");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "round");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "far");
    EXPECT_NEAR(hits[0].centroid.x, 2.2f, 1e-4f);
    // The circle meets the round turret's rim where the two circles touch.
    EXPECT_NEAR(glm::distance(hits[1].centroid, Vector2(4.5f, 0.5f)), 0.8f, 1e-4f);
    EXPECT_NEAR(hits[2].centroid.x, 5.7f, 1e-4f);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                               [](auto& a, auto& b) { return a.distance < b.distance; }));
    // Beyond the cast distance nothing counts.
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, 2.0f, AimMask()).size(), 0u);
}

TEST_F(QueriesTest, LayerMasksAndTriggerSettingsFilterEveryQuery) {
    Box("wall", {5, 0}, {1, 10});
    Box("ballInTheWay", {2, 0}, {0.5f, 0.5f}, "Ball");
    Box("water", {3.5f, 0}, {0.5f, 0.5f}, "Water", true);
    const uint32_t wall = ProjectSettings::GetMask({"Wall"});
    const uint32_t all = Physics2D::kAllLayers;
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.3f, {1, 0}, 40, wall).collider->gameObject()->name(),
              "wall");
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.3f, {1, 0}, 40, all).collider->gameObject()->name(),
              "ballInTheWay");
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 40, wall).collider->gameObject()->name(), "wall");
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 40, all).size(), 3u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 2.5f, wall).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 2.5f, all).size(), 3u);

    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 40, all).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0}, all), nullptr);
    Physics2D::queriesHitTriggers = true;
    EXPECT_NE(Physics2D::OverlapPoint({3.5f, 0}, all), nullptr);
}

TEST_F(QueriesTest, RaycastGivesPointNormalDistanceAndFraction) {
    Box("wall", {0, 3.5f}, {4, 1});
    RaycastHit2D hit = Physics2D::Raycast({0.5f, 0}, {0, 2}, 10, Physics2D::kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 3, 1e-5f);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, -1, 1e-5f);
    EXPECT_NEAR(hit.distance, 3, 1e-5f);
    EXPECT_NEAR(hit.fraction, 0.3f, 1e-5f);
    EXPECT_FALSE(Physics2D::Raycast({0.5f, 0}, {0, 1}, 2.9f, Physics2D::kAllLayers));
    EXPECT_FALSE(Physics2D::Raycast({0.5f, 0}, {0, 0}, 10, Physics2D::kAllLayers))
        << "no direction";
    // Starting inside a collider reports it at once.
    RaycastHit2D inside = Physics2D::Raycast({0, 3.5f}, {1, 0}, 10, Physics2D::kAllLayers);
    ASSERT_TRUE(inside);
    EXPECT_FLOAT_EQ(inside.distance, 0);
}

TEST_F(QueriesTest, QueriesSeeTransformsMovedThisFrame) {
    GameObject* box = Box("box", {0, 0}, {1, 1});
    Steps(1);
    box->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, Physics2D::kAllLayers), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}, Physics2D::kAllLayers),
              box->GetComponent<Collider2D>());
}

// The water's test: does the entering collider overlap breakable ground?
TEST_F(QueriesTest, OverlapColliderUsesTheContactFilter) {
    Box("bridge", {0, 0}, {2, 1}, "BreakGround", true);
    Box("wall", {0.5f, 0.8f}, {1, 1}, "Wall");
    GameObject* ball = Ball("ball", {0.5f, 0.4f}, 0.3f, {0, 0});
    Collider2D& collider = *ball->GetComponent<Collider2D>();
    ContactFilter2D onlyBridge;
    onlyBridge.SetLayerMask(ProjectSettings::GetMask({"BreakGround"}));
    std::vector<Collider2D*> found;
    ASSERT_EQ(collider.OverlapCollider(onlyBridge, found), 1);
    EXPECT_EQ(found[0]->gameObject()->name(), "bridge");
    EXPECT_EQ(collider.OverlapCollider(ContactFilter2D::NoFilter(), found), 2);
    ContactFilter2D solidOnly;
    solidOnly.useTriggers = false;
    EXPECT_EQ(collider.OverlapCollider(solidOnly, found), 1);
    EXPECT_EQ(found[0]->gameObject()->name(), "wall");
    // A fixed buffer is filled up to its size.
    std::array<Collider2D*, 1> buffer{};
    EXPECT_EQ(collider.OverlapCollider(ContactFilter2D::NoFilter(), std::span<Collider2D*>(buffer)),
              1);
    // Moved off the bridge: nothing.
    ball->transform()->SetPosition({5, 5, 0});
    EXPECT_EQ(collider.OverlapCollider(onlyBridge, found), 0);
}

TEST_F(QueriesTest, OverlapCircleAndPointFindShapesOfEveryKind) {
    Box("box", {0, 0}, {1, 1});
    GameObject* round = GameObject::Create("round");
    round->SetLayer(Layer("Wall"));
    round->transform()->SetPosition({3, 0, 0});
    round->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    const uint32_t all = Physics2D::kAllLayers;
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 0.99f, all).size(), 0u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.01f, all).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.8f, 0.8f}, 0.2f, all).size(), 0u) << "off the corner";
    EXPECT_EQ(Physics2D::OverlapCircle({0.6f, 0.6f}, 0.2f, all)->gameObject()->name(), "box");
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0}, all)->gameObject()->name(), "round");
    EXPECT_EQ(Physics2D::OverlapPointAll({2, 0}, all).size(), 0u);
}

// A collider of several parts is one answer, however many of its parts hold the point or circle.
TEST_F(QueriesTest, OverlapsNameEachColliderOnceWhateverNumberOfItsPartsMatch) {
    GameObject* twoParts = GameObject::Create("twoParts");
    auto* poly = twoParts->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(2);
    poly->SetPath(0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    poly->SetPath(1, {{-0.5f, -0.5f}, {2, -0.5f}, {2, 0.5f}, {-0.5f, 0.5f}});
    Box("box", {0, 0}, {1, 1});
    const uint32_t all = Physics2D::kAllLayers;
    Physics2D::SyncTransforms();
    ASSERT_EQ(poly->shapeCount(), 2);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, all).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPointAll({1.5f, 0}, all), std::vector<Collider2D*>{poly});
    EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0}, 0.1f, all).size(), 2u);
}

// A chain's edges are one collider: every query names it once, with its nearest hit.
TEST_F(QueriesTest, AChainOfManyEdgesIsOneAnswerWithItsNearestHit) {
    GameObject* go = GameObject::Create("outline");
    go->SetLayer(Layer("Wall"));
    auto* loop = go->AddComponent<LoopCollider>();
    // A zigzag ceiling above y = 1 and a floor at y = -1, closed: a cast along x crosses the
    // boxes of many of its edges.
    loop->outline = {{0, -1}, {10, -1}, {10, 2}, {8, 1}, {6, 2}, {4, 1}, {2, 2}, {0, 1}};
    Box("wall", {12, 0}, {1, 4});
    Physics2D::SyncTransforms();
    const uint32_t all = Physics2D::kAllLayers;

    auto hits = Physics2D::CircleCastAll({-2, 0}, 0.3f, {1, 0}, 40, all);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, loop);
    EXPECT_NEAR(hits[0].centroid.x, -0.3f, 1e-4f) << "the outline's near side, not a far edge";
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "wall");

    EXPECT_THAT(Physics2D::OverlapCircleAll({5, 0}, 7, all),
                testing::UnorderedElementsAre(loop, hits[1].collider));
    EXPECT_EQ(Physics2D::RaycastAll({-2, 0.5f}, {1, 0}, 40, all).size(), 2u);
    EXPECT_EQ(Physics2D::Raycast({-2, 0.5f}, {1, 0}, 40, all).collider, loop);
}

// The forms that fill a caller's vector answer as the returning ones do and leave nothing of
// an earlier answer behind; a single-hit query after a many-hit one sees only its own.
TEST_F(QueriesTest, FilledResultsMatchTheReturnedOnesAndStartEmpty) {
    Box("near", {3, 0}, {1, 1});
    Box("far", {6, 0}, {1, 1});
    const uint32_t all = Physics2D::kAllLayers;
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, 40, all, hits), 2);
    auto returned = Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, 40, all);
    ASSERT_EQ(hits.size(), returned.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, returned[i].collider);
        EXPECT_EQ(hits[i].distance, returned[i].distance);
    }
    EXPECT_EQ(Physics2D::CircleCastAll({0, 3}, 0.3f, {1, 0}, 40, all, hits), 0);
    EXPECT_TRUE(hits.empty());

    std::vector<Collider2D*> found{nullptr, nullptr, nullptr};
    EXPECT_EQ(Physics2D::OverlapCircleAll({3, 0}, 0.2f, all, found), 1);
    EXPECT_EQ(found, Physics2D::OverlapCircleAll({3, 0}, 0.2f, all));

    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 40, all).size(), 2u);
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, {1, 0}, 40, all));
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 40, all).collider->gameObject()->name(), "near");
    EXPECT_EQ(Physics2D::OverlapCircle({0, 3}, 0.5f, all), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}, all), nullptr);
}

// Colliders met at the same distance come in the order they were made, whatever the order the
// world reports them in.
TEST_F(QueriesTest, HitsAtTheSameDistanceComeInTheOrderTheCollidersWereMade) {
    std::vector<GameObject*> made;
    for (const char* name : {"first", "second", "third"}) made.push_back(Box(name, {3, 0}, {1, 1}));
    for (bool circle : {false, true}) {
        auto hits = circle
                        ? Physics2D::CircleCastAll({0, 0}, 0.3f, {1, 0}, 40, Physics2D::kAllLayers)
                        : Physics2D::RaycastAll({0, 0}, {1, 0}, 40, Physics2D::kAllLayers);
        ASSERT_EQ(hits.size(), 3u) << circle;
        for (size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(hits[i].collider->gameObject(), made[i]) << circle << " " << i;
    }
}

}  // namespace
