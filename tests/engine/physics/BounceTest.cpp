#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// A 0.3 ball with bounciness 1 in a closed box of walls, at normal speed and in slow motion
// (the game sets the step to 0.02 × time scale): its speed stays put bounce after bounce.
TEST_P(BounceTest, BouncinessOneKeepsTheSpeedOverAHundredWallBounces) {
    const float step = 0.02f * GetParam();
    Box("bottom", {0, -2.5f}, {6, 1});
    Box("top", {0, 2.5f}, {6, 1});
    Box("left", {-2.5f, 0}, {1, 6});
    Box("right", {2.5f, 0}, {1, 6});
    const Vector2 v0(6.3f, 4.1f);
    GameObject* ball = Ball("ball", {0.1f, -0.2f}, 0.3f, v0, 1.f, 0.f);
    auto* log = Log(ball);
    const float speed0 = glm::length(v0);
    float lowest = speed0, highest = speed0;
    int steps = 0;
    while (log->collisionEnter < 100 && steps < 200000) {
        ASSERT_TRUE(Physics2D::Simulate(step));
        ++steps;
        float speed = glm::length(Body(ball)->velocity());
        lowest = std::min(lowest, speed);
        highest = std::max(highest, speed);
    }
    EXPECT_GE(log->collisionEnter, 100);
    EXPECT_NEAR(lowest, speed0, speed0 * 0.002f);
    EXPECT_NEAR(highest, speed0, speed0 * 0.002f);
    // Still inside the box.
    Vector3 p = ball->transform()->position();
    EXPECT_LT(std::fabs(p.x), 2.f);
    EXPECT_LT(std::fabs(p.y), 2.f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BounceTest, ::testing::Values(1.f, 0.05f));

}  // namespace
