/*
 * Checks the aiming and touch-ring arithmetic as plain functions, with tables of inputs and
 * expected results and no engine fixture. A finger offset becomes a drag angle, an aim rotation
 * becomes a heading, and an amount left becomes three ring fills.
 */
#include <gtest/gtest.h>

#include "ball/AimLine.h"
#include "ball/BallTouchUI.h"
#include "ball/UGUITools.h"
#include "engine/core/Math.h"

namespace slingball::test {
namespace {

// θ for a finger at `offset` from the base, and the launch heading it gives.
float Theta(engine::Vector2 offset) {
    engine::Vector3 base(100, 200, 0);
    // The first argument lies one unit above the base, which makes straight up the zero angle.
    return UGUITools::GetAngleMin(base + engine::Vector3(0, 1, 0), base,
                                  base + engine::Vector3(offset, 0));
}

TEST(UGUIToolsTest, DragAngleIsMeasuredFromUpClockwise) {
    struct Case {
        engine::Vector2 offset;
        float theta;
    };
    // Straight down must read 180, not -180; a finger 0.001 to the right gives about 179.994,
    // inside the tolerance.
    const Case cases[] = {
        {{10, 0}, 90}, {{-10, 0}, -90}, {{10, 10}, 45},       {{-10, -10}, -135},
        {{0, 10}, 0},  {{0, -10}, 180}, {{0.001f, -10}, 180}, {{5, -5}, 135},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Theta(c.offset), c.theta, 0.01f) << c.offset.x << "," << c.offset.y;
}

TEST(UGUIToolsTest, AimRotationGivesTheLaunchHeading) {
    // Drag right: heading 0; with inversion (θ + 180) heading 180. Drag up: heading 90.
    struct Case {
        float aimZ;
        engine::Vector2 heading;
    };
    const Case cases[] = {
        {90, {1, 0}}, {270, {-1, 0}}, {0, {0, 1}}, {180, {0, -1}}, {-45, {-0.7071f, 0.7071f}}};
    for (const Case& c : cases) {
        engine::Vector2 dir = AimLine::AimDirection(engine::QuaternionFromEuler({0, 0, c.aimZ}));
        EXPECT_NEAR(dir.x, c.heading.x, 1e-4f) << c.aimZ;
        EXPECT_NEAR(dir.y, c.heading.y, 1e-4f) << c.aimZ;
    }
}

TEST(BallTouchUITest, RingsEmptyOneAfterAnother) {
    struct Case {
        float left;
        std::array<float, 3> fill;
    };
    // The rings hold 2, 3 and 5: with 7 left, two are full and the third shows 2 / 5 = 0.4.
    const Case cases[] = {{7, {1, 1, 0.4f}}, {3.5f, {1, 0.5f, 0}}, {1, {0.5f, 0, 0}},
                          {12, {1, 1, 1}},   {-1, {0, 0, 0}},      {5, {1, 1, 0}},
                          {2, {1, 0, 0}}};
    for (const Case& c : cases) {
        auto fill = BallTouchUI::FillAmounts(c.left);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(fill[i], c.fill[i], 1e-5f) << c.left << " ring " << i;
    }
}

}  // namespace
}  // namespace slingball::test
