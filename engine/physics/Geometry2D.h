#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::geometry {

// Plain 2D geometry used to check and prepare collider shapes before they reach the physics
// engine. Polygons are vertex lists, closed implicitly (last vertex joins the first).

// Positive for counter-clockwise polygons.
float SignedArea(const std::vector<Vector2>& polygon);

bool AllFinite(const std::vector<Vector2>& points);

// Drops vertices closer than `minDistance` to their predecessor and vertices on a straight line
// between their neighbours (within `straightTolerance` of the line, relative to the edge lengths).
// `closed` treats the list as a loop.
std::vector<Vector2> Simplify(const std::vector<Vector2>& points, float minDistance, bool closed,
                              float straightTolerance = 1e-4f);

// True when no two non-adjacent edges of the polygon touch or cross.
bool IsSimple(const std::vector<Vector2>& polygon);

// True for a counter-clockwise polygon with no reflex vertex.
bool IsConvexCcw(const std::vector<Vector2>& polygon);

// Splits a simple polygon (any winding) into convex counter-clockwise pieces of at most
// `maxVertices` vertices each: ear clipping, then merging neighbouring pieces while they stay
// convex. Returns nothing if the polygon is not simple or has fewer than 3 vertices.
std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& polygon,
                                                  int maxVertices);

// Why a convex counter-clockwise polygon is unfit for the physics engine ("" when it is fit):
// 3 to `maxVertices` vertices, each edge longer than `minEdge`, area above `minArea`.
std::string CheckConvexPiece(const std::vector<Vector2>& polygon, int maxVertices, float minEdge,
                             float minArea);

// Distance from `p` to the segment a-b, and the closest point.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b, Vector2* closest = nullptr);

// Whether `p` lies inside the convex counter-clockwise polygon (boundary included).
bool ConvexContains(const std::vector<Vector2>& polygon, Vector2 p);

// Sweeps a circle of `radius` from `origin` along the unit vector `dir` up to `maxDistance`.
// The first contact with the target is reported as the distance travelled, the contact point
// and the surface normal (pointing out of the target). A circle that already overlaps the target
// at the start gives distance 0. Returns false when nothing is met.
struct SweepHit {
    float distance = 0;
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
};
bool SweepCircleVsCircle(Vector2 origin, float radius, Vector2 dir, float maxDistance,
                         Vector2 center, float targetRadius, SweepHit& hit);
// The target is a convex counter-clockwise polygon (two or more vertices; two make a segment).
bool SweepCircleVsPolygon(Vector2 origin, float radius, Vector2 dir, float maxDistance,
                          const std::vector<Vector2>& polygon, SweepHit& hit);

}  // namespace engine::geometry
