/*
 * Checks the tile map geometry helpers on small shapes whose answers can be worked out by hand.
 * Cell lists go through TraceCellOutlines, and the loops that come back are compared corner by
 * corner or by signed area, whose sign tells the winding. Other cell lists go through
 * MergeCellsIntoRects. Plain polygons go through the convex decomposition, where the pieces must
 * add up to the area of the input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Geometry2D.h"
#include "engine/tilemap/TileOutline.h"

using namespace engine;
using Loop = std::vector<Vector2Int>;

namespace {

std::vector<Vector2Int> Row(int from, int to, int y) {
    std::vector<Vector2Int> cells;
    for (int x = from; x < to; ++x) cells.push_back({x, y});
    return cells;
}

// Sums the cross products of neighbouring corners, the modulo closing the loop from last to first.
// A unit square gives 2 counter-clockwise and -2 clockwise; skipping the halving keeps the result
// a whole number.
int Area2(const Loop& loop) {  // twice the signed area
    int a = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        Vector2Int p = loop[i], q = loop[(i + 1) % loop.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

TEST(TileOutlineTest, ARowOfThirtyTilesIsOneRectangle) {
    auto loops = TraceCellOutlines(Row(0, 30, 0));
    ASSERT_EQ(loops.size(), 1u);
    // Corners are compared in order, so starting at (0, 0) is part of what is expected.
    EXPECT_EQ(loops[0], (Loop{{0, 0}, {30, 0}, {30, 1}, {0, 1}}));
    EXPECT_GT(Area2(loops[0]), 0) << "counter-clockwise around the ground";
}

TEST(TileOutlineTest, ShapesKeepTheirCornersOnly) {
    // An L of three cells: six corners.
    auto l = TraceCellOutlines({{0, 0}, {1, 0}, {0, 1}});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].size(), 6u);
    EXPECT_EQ(Area2(l[0]), 6);
    // Duplicates change nothing.
    EXPECT_EQ(TraceCellOutlines({{0, 0}, {1, 0}, {0, 1}, {1, 0}}), l);
    // Two separate blocks: two loops.
    auto two = TraceCellOutlines({{0, 0}, {5, 0}});
    EXPECT_EQ(two.size(), 2u);
    EXPECT_TRUE(TraceCellOutlines({}).empty());
}

TEST(TileOutlineTest, AHoleRunsClockwise) {
    std::vector<Vector2Int> ring;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) ring.push_back({x, y});
    auto loops = TraceCellOutlines(ring);
    ASSERT_EQ(loops.size(), 2u);
    // Which loop comes first is left open: the one with positive area is taken as the outer. It
    // encloses 3 × 3 = 9 units, doubled to 18, and the hole encloses one, giving -2.
    int outer = Area2(loops[0]) > 0 ? 0 : 1;
    EXPECT_EQ(Area2(loops[outer]), 18);
    EXPECT_EQ(Area2(loops[1 - outer]), -2);
    EXPECT_EQ(loops[1 - outer].size(), 4u);
}

TEST(TileOutlineTest, CellsTouchingAtACornerGetSeparateLoops) {
    // The cells share just the point (1, 1), where four boundary edges meet. Following the wrong
    // one there would join both squares into a single loop.
    auto loops = TraceCellOutlines({{0, 0}, {1, 1}});
    ASSERT_EQ(loops.size(), 2u);
    for (const Loop& loop : loops) {
        EXPECT_EQ(loop.size(), 4u);
        EXPECT_EQ(Area2(loop), 2);
    }
}

TEST(TileOutlineTest, RectanglesCoverTheCellsWithoutOverlap) {
    // A 3 × 2 block and a tower on its left column.
    std::vector<Vector2Int> cells = Row(0, 3, 0);
    for (auto c : Row(0, 3, 1)) cells.push_back(c);
    cells.push_back({0, 2});
    cells.push_back({0, 3});
    auto rects = MergeCellsIntoRects(cells);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].min, Vector2Int(0, 0));
    EXPECT_EQ(rects[0].size, Vector2Int(3, 2));
    EXPECT_EQ(rects[1].min, Vector2Int(0, 2));
    EXPECT_EQ(rects[1].size, Vector2Int(1, 2));
    // 3 × 2 plus 1 × 2 makes 8, the number of cells; an overlap would push the sum above it.
    int covered = 0;
    for (const CellRect& r : rects) covered += r.size.x * r.size.y;
    EXPECT_EQ(covered, static_cast<int>(cells.size()));
}

// A star whose points alternate between two radii: every other vertex is reflex.
std::vector<Vector2> Star(int vertices) {
    std::vector<Vector2> star;
    for (int i = 0; i < vertices; ++i) {
        float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(vertices);
        float radius = i % 2 ? 90.f : 100.f;
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return star;
}

TEST(Geometry2DTest, DecomposedPolygonsAreConvexAndCoverTheArea) {
    struct Case {
        const char* name;
        std::vector<Vector2> polygon;
        float areaTolerance;
    };
    // The comb's area is 15: a 7 × 1 bar plus four teeth of 1 × 2.
    const Case cases[] = {
        // Concave with several notches.
        {"comb",
         {{0, 0},
          {7, 0},
          {7, 3},
          {6, 3},
          {6, 1},
          {5, 1},
          {5, 3},
          {4, 3},
          {4, 1},
          {3, 1},
          {3, 3},
          {2, 3},
          {2, 1},
          {1, 1},
          {1, 3},
          {0, 3}},
         1e-4f},
        // Thousands of vertices: merging the pieces once took time cubic in their number.
        {"star", Star(4000), 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = geometry::DecomposeConvex(c.polygon, 8);
        ASSERT_FALSE(pieces.empty());
        // Counter-clockwise pieces have positive area, so a lost piece lowers the sum and an
        // overlap raises it.
        float area = 0;
        for (const auto& p : pieces) {
            EXPECT_TRUE(geometry::IsConvexCcw(p));
            EXPECT_LE(p.size(), 8u);
            area += geometry::SignedArea(p);
        }
        EXPECT_NEAR(area, geometry::SignedArea(c.polygon), c.areaTolerance);
    }
    // The edges (0, 0)-(2, 2) and (2, 0)-(0, 2) cross at (1, 1), and such a polygon yields no
    // pieces.
    EXPECT_TRUE(geometry::DecomposeConvex({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8).empty())
        << "crossed";
}

}  // namespace
