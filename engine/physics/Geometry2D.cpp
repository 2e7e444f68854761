#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geometry {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Orientation of c relative to the directed line a-b, with a tolerance scaled to the lengths.
int Orientation(Vector2 a, Vector2 b, Vector2 c) {
    float v = Cross(b - a, c - a);
    float scale = glm::length(b - a) * glm::length(c - a);
    if (std::fabs(v) <= 1e-7f * scale) return 0;
    return v > 0 ? 1 : -1;
}

bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
    int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && OnSegment(a, b, c)) return true;
    if (o2 == 0 && OnSegment(a, b, d)) return true;
    if (o3 == 0 && OnSegment(c, d, a)) return true;
    if (o4 == 0 && OnSegment(c, d, b)) return true;
    return false;
}

// Convex (with straight vertices allowed) for a counter-clockwise polygon.
bool IsConvexAllowingStraight(const std::vector<Vector2>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
        float scale = glm::length(b - a) * glm::length(c - b);
        if (Cross(b - a, c - b) < -1e-6f * scale) return false;
    }
    return true;
}

bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

}  // namespace

float SignedArea(const std::vector<Vector2>& polygon) {
    double area = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

bool AllFinite(const std::vector<Vector2>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const Vector2& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

std::vector<Vector2> Simplify(const std::vector<Vector2>& points, float minDistance, bool closed,
                              float straightTolerance) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (const Vector2& p : points)
        if (out.empty() || glm::distance(out.back(), p) >= minDistance) out.push_back(p);
    if (closed)
        while (out.size() > 1 && glm::distance(out.back(), out.front()) < minDistance) out.pop_back();

    // Remove straight (and back-tracking) vertices until none is left.
    for (bool changed = true; changed && out.size() > 2;) {
        changed = false;
        const size_t n = out.size();
        for (size_t i = 0; i < n; ++i) {
            if (!closed && (i == 0 || i == n - 1)) continue;
            Vector2 a = out[(i + n - 1) % n], b = out[i], c = out[(i + 1) % n];
            float scale = glm::length(b - a) * glm::length(c - b);
            if (std::fabs(Cross(b - a, c - b)) <= straightTolerance * scale) {
                out.erase(out.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    return out;
}

bool IsSimple(const std::vector<Vector2>& polygon) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            // Adjacent edges share a vertex by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            Vector2 c = polygon[j], d = polygon[(j + 1) % n];
            if (SegmentsTouch(a, b, c, d)) return false;
        }
    }
    return true;
}

bool IsConvexCcw(const std::vector<Vector2>& polygon) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = polygon[(i + n - 1) % n], b = polygon[i], c = polygon[(i + 1) % n];
        float scale = glm::length(b - a) * glm::length(c - b);
        if (Cross(b - a, c - b) <= 1e-6f * scale) return false;
    }
    return true;
}

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& input,
                                                  int maxVertices) {
    std::vector<Vector2> poly = input;
    if (poly.size() < 3 || maxVertices < 3) return {};
    if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    if (!IsSimple(poly)) return {};
    const int n = static_cast<int>(poly.size());

    if (IsConvexCcw(poly)) {
        if (n <= maxVertices) return {poly};
        // A fan of convex pieces sharing the first vertex.
        std::vector<std::vector<Vector2>> pieces;
        for (int i = 1; i < n - 1; i += maxVertices - 2) {
            std::vector<Vector2> piece{poly[0]};
            for (int k = i; k < std::min(n, i + maxVertices - 1); ++k) piece.push_back(poly[k]);
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }

    // Ear clipping into triangles (as vertex indices).
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) ring[i] = i;
    std::vector<std::vector<int>> parts;
    while (ring.size() > 3) {
        const int m = static_cast<int>(ring.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
            float scale = glm::length(b - a) * glm::length(c - b);
            if (Cross(b - a, c - b) <= 1e-7f * scale) continue;  // reflex or straight
            bool empty = true;
            for (int k : ring) {
                if (k == ia || k == ib || k == ic) continue;
                Vector2 p = poly[k];
                if (p == a || p == b || p == c) continue;
                if (PointInTriangle(p, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            parts.push_back({ia, ib, ic});
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) return {};
    }
    parts.push_back(ring);

    // Merge pieces across shared edges while the union stays convex and small enough.
    auto toPoints = [&](const std::vector<int>& idx) {
        std::vector<Vector2> pts;
        for (int k : idx) pts.push_back(poly[k]);
        return pts;
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t p = 0; p < parts.size() && !merged; ++p) {
            for (size_t q = p + 1; q < parts.size() && !merged; ++q) {
                const auto& A = parts[p];
                const auto& B = parts[q];
                for (size_t i = 0; i < A.size() && !merged; ++i) {
                    int a = A[i], b = A[(i + 1) % A.size()];
                    auto jt = std::find(B.begin(), B.end(), b);
                    if (jt == B.end()) continue;
                    size_t j = static_cast<size_t>(jt - B.begin());
                    if (B[(j + 1) % B.size()] != a) continue;
                    // A from b round to a, then B's vertices strictly between a and b.
                    std::vector<int> joined;
                    for (size_t k = 0; k < A.size(); ++k) joined.push_back(A[(i + 1 + k) % A.size()]);
                    for (size_t k = 2; k < B.size(); ++k) joined.push_back(B[(j + k) % B.size()]);
                    std::vector<Vector2> pts = toPoints(joined);
                    if (static_cast<int>(joined.size()) > maxVertices + 2) continue;
                    if (!IsConvexAllowingStraight(pts)) continue;
                    if (static_cast<int>(Simplify(pts, 0, true, 1e-6f).size()) > maxVertices) continue;
                    parts[p] = std::move(joined);
                    parts.erase(parts.begin() + static_cast<long>(q));
                    merged = true;
                }
            }
        }
    }
    std::vector<std::vector<Vector2>> out;
    for (const auto& idx : parts) out.push_back(Simplify(toPoints(idx), 0, true, 1e-6f));
    return out;
}

std::string CheckConvexPiece(const std::vector<Vector2>& polygon, int maxVertices, float minEdge,
                             float minArea) {
    const size_t n = polygon.size();
    if (n < 3) return "fewer than 3 distinct vertices";
    if (static_cast<int>(n) > maxVertices)
        return "more than " + std::to_string(maxVertices) + " vertices in one convex part";
    if (!AllFinite(polygon)) return "a vertex is not a finite number";
    for (size_t i = 0; i < n; ++i)
        if (glm::distance(polygon[i], polygon[(i + 1) % n]) <= minEdge)
            return "vertices closer together than " + std::to_string(minEdge);
    if (SignedArea(polygon) <= minArea) return "no area (degenerate or collinear vertices)";
    if (!IsConvexCcw(polygon)) return "not convex";
    return "";
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b, Vector2* closest) {
    Vector2 e = b - a;
    float len2 = glm::dot(e, e);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, e) / len2, 0.f, 1.f) : 0.f;
    Vector2 q = a + e * t;
    if (closest) *closest = q;
    return glm::distance(p, q);
}

bool ConvexContains(const std::vector<Vector2>& polygon, Vector2 p) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i)
        if (Cross(polygon[(i + 1) % n] - polygon[i], p - polygon[i]) < 0) return false;
    return true;
}

bool SweepCircleVsCircle(Vector2 origin, float radius, Vector2 dir, float maxDistance,
                         Vector2 center, float targetRadius, SweepHit& hit) {
    const float r = radius + targetRadius;
    Vector2 m = origin - center;
    float dist = glm::length(m);
    if (dist <= r) {
        hit.distance = 0;
        hit.normal = dist > 1e-6f ? m / dist : -dir;
        hit.point = center + hit.normal * targetRadius;
        return true;
    }
    float b = glm::dot(m, dir);
    if (b >= 0) return false;  // moving away
    float disc = b * b - (dist * dist - r * r);
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    if (t > maxDistance) return false;
    Vector2 c = origin + dir * t;
    hit.distance = t;
    hit.normal = (c - center) / r;
    hit.point = center + hit.normal * targetRadius;
    return true;
}

bool SweepCircleVsPolygon(Vector2 origin, float radius, Vector2 dir, float maxDistance,
                          const std::vector<Vector2>& polygon, SweepHit& hit) {
    const size_t n = polygon.size();
    if (n < 2) return false;
    const bool segment = n == 2;

    // Already overlapping at the start.
    if (!segment && ConvexContains(polygon, origin)) {
        hit.distance = 0;
        hit.point = origin;
        hit.normal = -dir;
        return true;
    }
    float nearest = std::numeric_limits<float>::max();
    Vector2 nearestPoint{0, 0};
    const size_t edges = segment ? 1 : n;
    for (size_t i = 0; i < edges; ++i) {
        Vector2 q;
        float d = SegmentDistance(origin, polygon[i], polygon[(i + 1) % n], &q);
        if (d < nearest) {
            nearest = d;
            nearestPoint = q;
        }
    }
    if (nearest <= radius) {
        hit.distance = 0;
        hit.point = nearestPoint;
        hit.normal = nearest > 1e-6f ? (origin - nearestPoint) / nearest : -dir;
        return true;
    }

    bool found = false;
    float best = maxDistance;
    auto consider = [&](float t, Vector2 point, Vector2 normal) {
        if (t >= 0 && t <= best) {
            best = t;
            hit.distance = t;
            hit.point = point;
            hit.normal = normal;
            found = true;
        }
    };
    // Faces pushed out by the radius.
    for (size_t i = 0; i < edges; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        Vector2 e = b - a;
        float len = glm::length(e);
        if (len <= 0) continue;
        Vector2 outward(e.y / len, -e.x / len);
        for (int side = 0; side < (segment ? 2 : 1); ++side) {
            Vector2 nrm = side == 0 ? outward : -outward;
            float approach = glm::dot(dir, nrm);
            if (approach >= 0) continue;
            float t = (radius - glm::dot(origin - a, nrm)) / approach;
            Vector2 contact = origin + dir * t - nrm * radius;
            float s = glm::dot(contact - a, e) / (len * len);
            if (s >= 0 && s <= 1) consider(t, contact, nrm);
        }
    }
    // Rounded corners.
    for (size_t i = 0; i < n; ++i) {
        SweepHit corner;
        if (SweepCircleVsCircle(origin, radius, dir, best, polygon[i], 0, corner))
            consider(corner.distance, polygon[i], corner.normal);
    }
    return found;
}

}  // namespace engine::geometry
