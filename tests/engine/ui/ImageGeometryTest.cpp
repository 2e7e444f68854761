/*
 * Checks the meshes that image fills, nine-slice borders and aspect fitting produce, working on
 * plain numbers with no canvas or frame. The fill cases sit in one table: a parameterized test
 * builds a mesh for each row, then compares its area, probes points that must be covered or bare,
 * and ties texture coordinates to positions. Area alone would accept the right amount in the wrong
 * place, so the probe points settle the origin and direction. The remaining tests call the slicing
 * and fitting functions directly with hand-computed results.
 */
#include <gtest/gtest.h>

#include "engine/ui/ImageGeometry.h"

namespace ui_test {
namespace {

using namespace engine;

// With sides of 100, a fill amount of 0.25 is an area of 2500, and coordinates read as
// percentages.
const Rect kRect(0, 0, 100, 100);
const Rect kUv(0, 1, 1, -1);  // texture v runs down, so the lower left corner has v = 1

// One row of the fill table. The area is in square units of kRect, so a full fill is 10000. The
// probe points stay clear of the cut lines, where rounding could decide the answer.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;
    std::vector<Vector2> inside;
    std::vector<Vector2> outside;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name when a
// test fails, instead of a dump of the struct's bytes. It has to stay in the same namespace as
// FillCase.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillGeometryTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillGeometryTest, CoversTheFilledPartOnly) {
    const FillCase& c = GetParam();
    UiMesh mesh;
    ImageGeometry::Filled(mesh, kRect, kUv, c.method, c.origin, c.amount, c.clockwise,
                          Color::White());
    EXPECT_NEAR(mesh.Area(), c.area, 0.05f);
    for (const Vector2& p : c.inside) EXPECT_TRUE(mesh.Contains(p)) << p.x << ", " << p.y;
    for (const Vector2& p : c.outside) EXPECT_FALSE(mesh.Contains(p)) << p.x << ", " << p.y;
    // An empty mesh passes this loop without a check, so for the "nothing" case the area and the
    // outside point carry the test. The slack of 1e-3 allows for rounding where a cut meets an
    // edge.
    for (const UiVertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_LE(v.position.x, 100 + 1e-3f);
        EXPECT_GE(v.position.y, -1e-3f);
        EXPECT_LE(v.position.y, 100 + 1e-3f);
        // Texture coordinates follow the position across the rectangle.
        EXPECT_NEAR(v.uv.x, v.position.x / 100, 1e-4f);
        // The v axis is flipped by kUv: a vertex at y = 25 must have v = 0.75.
        EXPECT_NEAR(v.uv.y, 1 - v.position.y / 100, 1e-4f);
    }
}

using V = Vector2;
// The origin is a plain int whose meaning depends on the fill method, so values repeat: 1 is the
// right edge for Radial360 but the left edge for Radial180, and 2 is the top edge or the top right
// corner. Pick the constant that belongs to the row's method.
constexpr int kBottom = 0, kRight = 1, kLeft = 1, kTop = 2, kBottomLeft = 0, kTopRight = 2;

// Expected areas follow from the sweep. An eighth of a full turn is 45 degrees, which cuts a
// triangle with legs of 50 and 50, so 1250. Three quarters clockwise from the right passes the
// bottom, left and top, leaving only the upper right quadrant bare. The lambda at the end turns
// each name into part of the test's name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillGeometryTest,
    testing::Values(
        // Clockwise from the bottom: a quarter is the lower left quadrant, a half the left half.
        FillCase{"radial360_quarter",
                 FillMethod::Radial360,
                 kBottom,
                 true,
                 0.25f,
                 2500,
                 {V(25, 25), V(10, 45)},
                 {V(75, 25), V(25, 75), V(75, 75)}},
        FillCase{"radial360_half",
                 FillMethod::Radial360,
                 kBottom,
                 true,
                 0.5f,
                 5000,
                 {V(25, 25), V(25, 75)},
                 {V(75, 25), V(75, 75)}},
        FillCase{"radial360_full",
                 FillMethod::Radial360,
                 kBottom,
                 true,
                 1.f,
                 10000,
                 {V(25, 25), V(75, 25), V(25, 75), V(75, 75)},
                 {}},
        // An eighth from the bottom is the triangle from the centre to the lower left corner.
        FillCase{"radial360_eighth",
                 FillMethod::Radial360,
                 kBottom,
                 true,
                 0.125f,
                 1250,
                 {V(30, 10)},
                 {V(10, 30), V(60, 10)}},
        FillCase{"radial360_quarter_counterclockwise",
                 FillMethod::Radial360,
                 kBottom,
                 false,
                 0.25f,
                 2500,
                 {V(75, 25)},
                 {V(25, 25), V(75, 75)}},
        FillCase{"radial360_quarter_from_top",
                 FillMethod::Radial360,
                 kTop,
                 true,
                 0.25f,
                 2500,
                 {V(75, 75)},
                 {V(25, 75), V(75, 25)}},
        FillCase{"radial360_three_quarters",
                 FillMethod::Radial360,
                 kRight,
                 true,
                 0.75f,
                 7500,
                 {V(75, 25), V(25, 25), V(25, 75)},
                 {V(75, 75)}},
        // Around a corner: from the upper edge towards the right edge.
        FillCase{"radial90_half",
                 FillMethod::Radial90,
                 kBottomLeft,
                 true,
                 0.5f,
                 5000,
                 {V(25, 75)},
                 {V(75, 25)}},
        FillCase{"radial90_full_from_top_right",
                 FillMethod::Radial90,
                 kTopRight,
                 true,
                 1.f,
                 10000,
                 {V(10, 10), V(90, 90)},
                 {}},
        // Around the middle of the bottom edge: from the left towards the right.
        FillCase{"radial180_half",
                 FillMethod::Radial180,
                 kBottom,
                 true,
                 0.5f,
                 5000,
                 {V(25, 50), V(45, 95)},
                 {V(75, 50)}},
        // A quarter of the sweep from straight up around the middle of the left edge: the
        // triangle above the 45 degree line through (0, 50).
        FillCase{"radial180_quarter_from_left",
                 FillMethod::Radial180,
                 kLeft,
                 true,
                 0.25f,
                 1250,
                 {V(10, 80), V(20, 90)},
                 {V(10, 20), V(80, 80), V(30, 70)}},
        FillCase{"horizontal_quarter",
                 FillMethod::Horizontal,
                 0,
                 true,
                 0.25f,
                 2500,
                 {V(20, 50)},
                 {V(30, 50)}},
        FillCase{"horizontal_quarter_from_right",
                 FillMethod::Horizontal,
                 1,
                 true,
                 0.25f,
                 2500,
                 {V(80, 50)},
                 {V(70, 50)}},
        FillCase{"vertical_half_from_top",
                 FillMethod::Vertical,
                 1,
                 true,
                 0.5f,
                 5000,
                 {V(50, 60)},
                 {V(50, 40)}},
        FillCase{"nothing", FillMethod::Radial360, kBottom, true, 0.f, 0, {}, {V(50, 50)}},
        FillCase{
            "above_one_is_full", FillMethod::Horizontal, 0, true, 1.5f, 10000, {V(99, 50)}, {}}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(ImageGeometry, SlicedKeepsCornersAndStretchesTheMiddle) {
    UiMesh mesh;
    // The inner rectangle is in texture space, where v runs down as in kUv: its lower edge is v =
    // 0.75 and its upper edge 0.25, which gives it a negative height.
    Rect inner = Rect::MinMax(0.25f, 0.75f, 0.75f, 0.25f);
    ImageGeometry::Sliced(mesh, Rect(0, 0, 200, 100), kUv, inner, {10, 10, 10, 10}, true,
                          Color::White());
    // Three columns by three rows make 9 pieces, each of two triangles with 6 indices: 54 in all.
    EXPECT_EQ(mesh.indices.size(), 9u * 6);
    EXPECT_NEAR(mesh.Area(), 200 * 100, 1e-2f);
    // The lower left corner piece is 10 × 10 and shows the texture's corner.
    bool foundCorner = false;
    for (const UiVertex& v : mesh.vertices)
        if (v.position == Vector2(10, 10)) {
            foundCorner = true;
            EXPECT_NEAR(v.uv.x, 0.25f, 1e-5f);
            EXPECT_NEAR(v.uv.y, 0.75f, 1e-5f);
        }
    // Without this check the loop would pass when no vertex lies at (10, 10).
    EXPECT_TRUE(foundCorner);

    mesh.Clear();
    ImageGeometry::Sliced(mesh, Rect(0, 0, 200, 100), kUv, inner, {10, 10, 10, 10}, false,
                          Color::White());
    // Leaving out the middle removes 180 × 80 = 14400 from 20000, so a frame of 5600 remains.
    EXPECT_NEAR(mesh.Area(), 200 * 100 - 180 * 80, 1e-2f);
    EXPECT_FALSE(mesh.Contains({100, 50}));

    // Borders wider than the rectangle shrink in proportion.
    mesh.Clear();
    // The left and right borders ask for 10 + 30 = 40 in a width of 10, so both shrink to a
    // quarter: 2.5 and 7.5. The split between them therefore falls at x = 2.5.
    ImageGeometry::Sliced(mesh, Rect(0, 0, 10, 100), kUv, inner, {10, 10, 30, 10}, true,
                          Color::White());
    EXPECT_NEAR(mesh.Area(), 10 * 100, 1e-2f);
    bool foundSplit = false;
    for (const UiVertex& v : mesh.vertices) foundSplit = foundSplit || v.position.x == 2.5f;
    EXPECT_TRUE(foundSplit);
}

// The wide case fits a square into 200 × 100 as 100 × 100 and halves the spare width of 100,
// giving x = 50. The tall case fits 2:1 into a width of 100 as 100 × 50; a vertical pivot of 1
// puts the whole spare height of 250 below it.
TEST(ImageGeometry, PreserveAspectFitsAndPlacesByPivot) {
    Rect wide = ImageGeometry::PreserveAspect(Rect(0, 0, 200, 100), {50, 50}, {0.5f, 0.5f});
    EXPECT_EQ(wide, Rect(50, 0, 100, 100));
    Rect tall = ImageGeometry::PreserveAspect(Rect(0, 0, 100, 300), {200, 100}, {0.5f, 1});
    EXPECT_EQ(tall, Rect(0, 250, 100, 50));
}

}  // namespace
}  // namespace ui_test
