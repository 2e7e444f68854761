/*
 * Compares the easing functions with known values, checks their end points, and tests the lookup
 * of curves by name. Failure messages use EaseName, so a broken curve can be told apart inside the
 * loops.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, CurvesAtKnownPoints) {
    // Expected values come from the usual formulas. OutBack at 0.5 is 1 - 2.70158 × 0.125 +
    // 1.70158 × 0.25 = 1.087698, above 1 before it settles back.
    const EasePoint points[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::OutBack, 0.f, 0.f},
        {Ease::OutBack, 0.25f, 0.817410f},  {Ease::OutBack, 0.5f, 1.087698f},  // overshoots
        {Ease::OutBack, 0.75f, 1.064137f},  {Ease::OutBack, 1.f, 1.f},
        {Ease::InOutSine, 0.f, 0.f},        {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.75f, 0.853553f},
        {Ease::InOutSine, 1.f, 1.f},        {Ease::InSine, 0.5f, 0.292893f},
        {Ease::OutSine, 0.5f, 0.707107f},   {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::Unset, 0.5f, 0.75f},  // the default is out-quad
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const EasePoint& p : points)
        EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-5)
            << EaseName(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    // Walks the enum by number, so a curve declared outside the range from Unset to InOutBack
    // would not be tested.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBack); ++e) {
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0), 0, 1e-6)
            << EaseName(static_cast<Ease>(e));
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 1), 1, 1e-6)
            << EaseName(static_cast<Ease>(e));
    }
}

// Case, hyphens and underscores do not matter; an unknown or empty name gives nullopt, not a
// default curve.
TEST(Ease, NamesAreReadLoosely) {
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("in-out-sine"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("linear"), Ease::Linear);
    EXPECT_EQ(EaseFromName("IN_OUT_CUBIC"), Ease::InOutCubic);
    EXPECT_EQ(EaseFromName("Bouncy"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine
