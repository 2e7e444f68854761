/*
 * Runs balls against tile maps in a stepped physics world to check the collision shape built from
 * the cells. Each physical test paints tiles on a ground object, launches or rests a ball, steps
 * the simulation, and then reads positions, velocities and the contact log. Edits to the map are
 * followed by at least one step before the shape is queried again. The last test leaves out the
 * tile map and looks at the log output instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

std::shared_ptr<Tile> MakeTile(const std::string& sprite,
                               TileColliderType collider = TileColliderType::Grid) {
    auto t = std::make_shared<Tile>();
    t->sprite = sprite;
    t->colliderType = collider;
    return t;
}

class TilemapColliderTest : public PhysicsTest {
protected:
    // A ground tile map as levels have it: tile map, static body, tile map collider.
    GameObject* Ground(const char* name, const char* layer = "Wall", bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(Layer(layer));
        go->AddComponent<Tilemap>();
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        go->AddComponent<TilemapCollider2D>()->SetIsTrigger(trigger);
        return go;
    }
    static Tilemap* Map(GameObject* go) { return go->GetComponent<Tilemap>(); }
    static Collider2D* Shape(GameObject* go) { return go->GetComponent<TilemapCollider2D>(); }
};

// A ball sliding (and one bouncing) along a row of 30 tiles meets no seam between them.
TEST_F(TilemapColliderTest, ABallSlidesAlongThirtyTilesWithoutMeetingASeam) {
    // Tile tops lie at y = 1, so a ball of radius 0.3 slides with its centre at 1.3. Gravity is
    // switched on for it so that it stays pressed to the ground, where a seam would show up as
    // vertical speed.
    GameObject* ground = Ground("GroundMap");
    auto tile = MakeTile("ground");
    for (int x = 0; x < 30; ++x) Map(ground)->SetTile({x, 0, 0}, tile);
    GameObject* slider = Ball("slider", {0.5f, 1.3f}, 0.3f, {10, 0}, 0, 0);
    Body(slider)->SetGravityScale(1);
    auto* log = Log(slider);
    Steps(1);
    EXPECT_EQ(Shape(ground)->shapeCount(), 1) << "one merged outline";
    float worstNormalSpeed = 0;
    // The loop ends when the ball nears the end of the row. A ball that leaves the surface trips
    // the height assertion, which returns from the test instead of looping on.
    while (slider->transform()->position().x < 29.5f) {
        Steps(1);
        worstNormalSpeed = std::max(worstNormalSpeed, std::fabs(Body(slider)->velocity().y));
        ASSERT_NEAR(slider->transform()->position().y, 1.3f, 0.012f);
    }
    EXPECT_LT(worstNormalSpeed, 1e-3f);
    EXPECT_NEAR(Body(slider)->velocity().x, 10, 1e-3f);
    // One enter and no exit mean that the whole row acted as a single contact.
    EXPECT_EQ(log->collisionEnter, 1);
    EXPECT_EQ(log->collisionExit, 0);
}

TEST_F(TilemapColliderTest, ABallBouncingAlongTheTilesKeepsItsBounce) {
    GameObject* ground = Ground("GroundMap");
    auto tile = MakeTile("ground");
    // Floor row at y = 0 and ceiling row at y = 3: the ball zigzags between them.
    for (int x = 0; x < 30; ++x) {
        Map(ground)->SetTile({x, 0, 0}, tile);
        Map(ground)->SetTile({x, 3, 0}, tile);
    }
    GameObject* ball = Ball("ball", {0.5f, 2}, 0.3f, {7, -3}, 1, 0);
    auto* log = Log(ball);
    // Starting values lie outside the ball's range on the far side, so the first sample replaces
    // both.
    float highest = 0, lowest = 100;
    while (ball->transform()->position().x < 29.5f) {
        Steps(1);
        Vector2 v = Body(ball)->velocity();
        EXPECT_NEAR(v.x, 7, 1e-3f);
        EXPECT_NEAR(std::fabs(v.y), 3, 1e-3f);
        highest = std::max(highest, ball->transform()->position().y);
        lowest = std::min(lowest, ball->transform()->position().y);
    }
    // The centre travels between 1.3 and 2.7, a crossing of 1.4 units or about 0.47 s at speed 3.
    // Covering 29 units at speed 7 takes about 4.1 s, and with the first hit after 0.23 s that
    // makes about nine bounces.
    EXPECT_GE(log->collisionEnter, 8);
    // Positions are sampled once per step, so the recorded extremes can miss the exact moment of
    // contact; the tolerance allows for that.
    EXPECT_NEAR(lowest, 1.3f, 0.07f);
    EXPECT_NEAR(highest, 2.7f, 0.07f);
}

TEST_F(TilemapColliderTest, TheOutlineFollowsTheCellsWithCollision) {
    GameObject* ground = Ground("GroundMap");
    auto solid = MakeTile("ground");
    auto solid2 = MakeTile("ground_style6");
    auto grass = MakeTile("grass", TileColliderType::None);
    for (int x = 0; x < 10; ++x) Map(ground)->SetTile({x, 0, 0}, solid);
    Map(ground)->SetTile({4, 1, 0}, grass);
    GameObject* ball = Ball("ball", {2, 1.3f}, 0.3f, {0, 0});
    auto* log = Log(ball);
    Steps(2);
    ASSERT_EQ(log->collisionEnter, 1);
    const uint32_t all = Physics2D::kAllLayers;
    // The ray falls through the grass cell at (4, 1) and stops at the top of the solid row, y = 1.
    // A colliding cell there would have stopped it at y = 2.
    EXPECT_NEAR(Physics2D::Raycast({4.5f, 3}, {0, -1}, 10, all).point.y, 1, 1e-4f)
        << "grass has no collision";

    // Swapping the skin keeps the outline: the resting ball notices nothing.
    Map(ground)->SwapTile(solid.get(), solid2);
    Steps(2);
    EXPECT_EQ(log->collisionExit, 0);
    EXPECT_EQ(log->collisionEnter, 1);

    // New solid cells change the outline.
    Map(ground)->SetTile({7, 1, 0}, solid2);
    Steps(1);
    EXPECT_NEAR(Physics2D::Raycast({7.5f, 3}, {0, -1}, 10, all).point.y, 2, 1e-4f);
    Map(ground)->SetTile({7, 1, 0}, nullptr);
    Steps(1);
    EXPECT_NEAR(Physics2D::Raycast({7.5f, 3}, {0, -1}, 10, all).point.y, 1, 1e-4f);
}

TEST_F(TilemapColliderTest, AWaterTriggerCoversItsWholeArea) {
    GameObject* water = Ground("water", "Water", true);
    auto wet = MakeTile("water");
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) Map(water)->SetTile({x, y, 0}, wet);
    auto* waterLog = Log(water);
    // The water has a body of its own here; the ball rolls right through its middle.
    GameObject* ball = Ball("ball", {-1, 2.5f}, 0.3f, {5, 0});
    auto* log = Log(ball);
    Steps(1);
    EXPECT_EQ(Shape(water)->shapeCount(), 1) << "one rectangle for the whole pool";
    Steps(99);
    EXPECT_EQ(log->Changes(),
              (std::vector<std::string>{"TriggerEnter:water", "TriggerExit:water"}));
    EXPECT_GE(log->triggerStay, 80) << "inside all the way across";
    EXPECT_EQ(waterLog->triggerEnter, 1);
    // Cells with the tile's own position tell the game where the ball is.
    EXPECT_EQ(Map(water)->WorldToCell({3.2f, 2.5f, 0}), Vector3Int(3, 2, 0));
}

TEST_F(TilemapColliderTest, AMirroredTileMapStillCollidesFromOutside) {
    GameObject* ground = Ground("GroundMap");
    // The negative scale puts cells 0 to 9 at world x from -10 to 0, so the ball at x = -5 falls
    // on the middle. Mirroring also reverses the winding of an outline, which must not turn the
    // solid side inside out.
    ground->transform()->SetLocalScale({-1, 1, 1});
    auto tile = MakeTile("ground");
    for (int x = 0; x < 10; ++x) Map(ground)->SetTile({x, 0, 0}, tile);
    GameObject* ball = Ball("ball", {-5, 3}, 0.3f, {0, -5});
    Steps(40);
    EXPECT_NEAR(ball->transform()->position().y, 1.3f, 0.02f);
}

TEST_F(TilemapColliderTest, ACollisionlessTileMapColliderIsReported) {
    LogCapture capture;
    GameObject* go = GameObject::Create("lonely");
    go->AddComponent<TilemapCollider2D>();
    // Two steps with a count of exactly one show that the message is not repeated on each step.
    Steps(2);
    EXPECT_EQ(
        capture.Count("TilemapCollider2D on 'lonely': there is no Tilemap on the same object"), 1);
}

}  // namespace
