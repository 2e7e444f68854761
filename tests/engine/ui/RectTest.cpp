/*
 * Pins down how rectangles treat their edges, which decides who owns a point on a shared border. A
 * table probes one rectangle's edges and corners, then adjoining rectangles are checked for
 * containment, overlap and intersection.
 */
#include <gtest/gtest.h>

#include "engine/ui/Rect.h"

namespace engine::test {
namespace {

// A 4 x 2 rectangle from (1, 1) to (5, 3): the minimum edges are inside, the maximum edges not.
TEST(RectTest, ContainsTheMinimumEdgesAndNotTheMaximumEdges) {
    const Rect r(1, 1, 4, 2);
    struct Case {
        Vector2 point;
        bool inside;
        const char* where;
    };
    // The corners that touch one maximum edge are outside, even though their other edge is a
    // minimum one.
    const Case cases[] = {
        {{3, 2}, true, "centre"},
        {{1, 2}, true, "left edge"},
        {{3, 1}, true, "bottom edge"},
        {{1, 1}, true, "bottom-left corner"},
        {{5, 2}, false, "right edge"},
        {{3, 3}, false, "top edge"},
        {{5, 3}, false, "top-right corner"},
        {{1, 3}, false, "top-left corner"},
        {{5, 1}, false, "bottom-right corner"},
        {{4.999f, 2.999f}, true, "just inside the top-right corner"},
        {{0.999f, 2}, false, "just left of the left edge"},
        {{3, 0.999f}, false, "just below the bottom edge"},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.where;
}

TEST(RectTest, NeighboursSharingAnEdgeNeverBothContainAPointNorOverlap) {
    const Rect left(0, 0, 2, 2), right(2, 0, 2, 2), above(0, 2, 2, 2);
    // Points on the shared edge x = 2. The last, (2, 2), is in neither rectangle, which the check
    // allows: it forbids only both.
    for (Vector2 p : {Vector2(2, 1), Vector2(2, 0), Vector2(2, 2)})
        EXPECT_FALSE(left.Contains(p) && right.Contains(p)) << p.x << ", " << p.y;
    for (Vector2 p : {Vector2(1, 2), Vector2(0, 2)})
        EXPECT_FALSE(left.Contains(p) && above.Contains(p)) << p.x << ", " << p.y;
    EXPECT_FALSE(left.Overlaps(right));
    EXPECT_FALSE(left.Overlaps(above));
    EXPECT_TRUE(left.Overlaps(Rect(1.5f, 1.5f, 2, 2)));
    // Touching at x = 2 leaves an intersection of zero width.
    EXPECT_EQ(left.Intersect(right).width, 0);
    // Both axes overlap from 1.5 to 2, giving a square of 0.5.
    EXPECT_EQ(left.Intersect(Rect(1.5f, 1.5f, 2, 2)), Rect(1.5f, 1.5f, 0.5f, 0.5f));
}

}  // namespace
}  // namespace engine::test
