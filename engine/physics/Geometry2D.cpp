#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace engine::geometry {
namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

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

std::vector<Vector2> PointsOf(const std::vector<Vector2>& poly, const std::vector<int>& indices) {
    std::vector<Vector2> points;
    points.reserve(indices.size());
    for (int k : indices) points.push_back(poly[k]);
    return points;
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
        while (out.size() > 1 && glm::distance(out.back(), out.front()) < minDistance)
            out.pop_back();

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
    // Only edges whose boxes meet can touch: a sweep over the edges in order of their left ends
    // tests just those pairs (testing every pair made large polygons cost n²). The margin is far
    // wider than the tolerance SegmentsTouch allows.
    struct Edge {
        Vector2 lo, hi;  // its box
        size_t index;
    };
    std::vector<Edge> edges(n);
    Vector2 extentLo = polygon[0], extentHi = polygon[0];
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n];
        edges[i] = {glm::min(a, b), glm::max(a, b), i};
        extentLo = glm::min(extentLo, a);
        extentHi = glm::max(extentHi, a);
    }
    const Vector2 size = extentHi - extentLo;
    const float margin = 1e-5f * std::max(size.x, size.y);
    std::sort(edges.begin(), edges.end(),
              [](const Edge& e, const Edge& f) { return e.lo.x < f.lo.x; });
    for (size_t k = 0; k < n; ++k) {
        const Edge& e = edges[k];
        for (size_t m = k + 1; m < n && edges[m].lo.x <= e.hi.x + margin; ++m) {
            const Edge& f = edges[m];
            if (f.lo.y > e.hi.y + margin || e.lo.y > f.hi.y + margin) continue;
            auto [i, j] = std::minmax(e.index, f.index);
            // Adjacent edges share a vertex by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsTouch(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]))
                return false;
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

namespace {

// Ear clipping of a counter-clockwise polygon into triangles (as vertex indices) and the last
// ring; nothing when no ear is found. Only vertices that are not convex at the start can lie
// inside an ear (clipping makes reflex vertices convex, never the reverse), so only those are
// tested: a polygon with few reflex vertices clips in about linear time.
std::vector<std::vector<int>> EarClip(const std::vector<Vector2>& poly) {
    const int n = static_cast<int>(poly.size());
    auto convex = [&](int ia, int ib, int ic) {
        Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
        float scale = glm::length(b - a) * glm::length(c - b);
        return Cross(b - a, c - b) > 1e-7f * scale;
    };
    std::vector<int> ring(n);
    std::vector<int> blockers;
    std::vector<char> inRing(n, 1);
    for (int i = 0; i < n; ++i) {
        ring[i] = i;
        if (!convex((i + n - 1) % n, i, (i + 1) % n)) blockers.push_back(i);
    }
    std::vector<std::vector<int>> parts;
    while (ring.size() > 3) {
        const int m = static_cast<int>(ring.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            if (!convex(ia, ib, ic)) continue;  // reflex or straight
            Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
            bool empty = std::none_of(blockers.begin(), blockers.end(), [&](int k) {
                if (!inRing[k] || k == ia || k == ib || k == ic) return false;
                Vector2 p = poly[k];
                return p != a && p != b && p != c && PointInTriangle(p, a, b, c);
            });
            if (!empty) continue;
            parts.push_back({ia, ib, ic});
            ring.erase(ring.begin() + i);
            inRing[ib] = 0;
            clipped = true;
            break;
        }
        if (!clipped) return {};
    }
    parts.push_back(ring);
    return parts;
}

// Neighbouring convex pieces of a triangulation, merged across their shared edges while the union
// stays convex and small enough. The merge made is always the first possible one in the order
// (first piece, second piece, edge of the first) over the pieces as they stand, so the result
// depends only on the pieces; the pairs that could merge are kept in an ordered set and only
// those touching a merged piece are looked at again, which keeps the cost near linear (a
// rescan of every pair after each merge made a 10,000-vertex polygon hang).
class PieceMerger {
public:
    PieceMerger(const std::vector<Vector2>& poly, std::vector<std::vector<int>> parts,
                int maxVertices)
        : mPoly(poly),
          mParts(std::move(parts)),
          mAlive(mParts.size(), true),
          mMaxVertices(maxVertices) {
        for (size_t p = 0; p < mParts.size(); ++p) AddEdges(p);
        for (size_t p = 0; p < mParts.size(); ++p)
            for (size_t r : Neighbours(p))
                if (r > p) AddCandidates(p, r);
    }

    std::vector<std::vector<int>> Run() {
        while (!mCandidates.empty()) {
            auto [p, q, i] = *mCandidates.begin();
            Merge(p, q, i);
        }
        std::vector<std::vector<int>> out;
        for (size_t p = 0; p < mParts.size(); ++p)
            if (mAlive[p]) out.push_back(std::move(mParts[p]));
        return out;
    }

private:
    using Candidate = std::tuple<size_t, size_t, size_t>;  // piece, later piece, edge of the first

    uint64_t EdgeKey(int a, int b) const {
        return static_cast<uint64_t>(a) * mPoly.size() + static_cast<uint64_t>(b);
    }
    static int Next(const std::vector<int>& part, size_t i) { return part[(i + 1) % part.size()]; }

    void AddEdges(size_t p) {
        const auto& part = mParts[p];
        for (size_t i = 0; i < part.size(); ++i) mEdgeOwner[EdgeKey(part[i], Next(part, i))] = p;
    }
    void RemoveEdges(size_t p) {
        const auto& part = mParts[p];
        for (size_t i = 0; i < part.size(); ++i) mEdgeOwner.erase(EdgeKey(part[i], Next(part, i)));
    }
    // The piece across edge i of piece p, or p itself on the outline.
    size_t Across(size_t p, size_t i) const {
        const auto& part = mParts[p];
        auto it = mEdgeOwner.find(EdgeKey(Next(part, i), part[i]));
        return it == mEdgeOwner.end() ? p : it->second;
    }
    std::vector<size_t> Neighbours(size_t p) const {
        std::vector<size_t> out;
        for (size_t i = 0; i < mParts[p].size(); ++i)
            if (size_t r = Across(p, i); r != p) out.push_back(r);
        return out;
    }

    // Piece p from the far end of its edge i round to its near end, then piece q's vertices
    // strictly between; nothing when that union is not convex or too large.
    std::optional<std::vector<int>> Joined(size_t p, size_t q, size_t i) const {
        const auto& A = mParts[p];
        const auto& B = mParts[q];
        int b = Next(A, i);
        size_t j = static_cast<size_t>(std::find(B.begin(), B.end(), b) - B.begin());
        std::vector<int> joined;
        for (size_t k = 0; k < A.size(); ++k) joined.push_back(A[(i + 1 + k) % A.size()]);
        for (size_t k = 2; k < B.size(); ++k) joined.push_back(B[(j + k) % B.size()]);
        if (static_cast<int>(joined.size()) > mMaxVertices + 2) return std::nullopt;
        std::vector<Vector2> pts = PointsOf(mPoly, joined);
        if (!IsConvexAllowingStraight(pts)) return std::nullopt;
        if (static_cast<int>(Simplify(pts, 0, true, 1e-6f).size()) > mMaxVertices)
            return std::nullopt;
        return joined;
    }

    // Every edge by which the pieces p < q could merge.
    void AddCandidates(size_t p, size_t q) {
        for (size_t i = 0; i < mParts[p].size(); ++i)
            if (Across(p, i) == q && Joined(p, q, i)) mCandidates.insert({p, q, i});
    }
    void DropCandidates(size_t p) {
        for (size_t r : Neighbours(p)) {
            auto [lo, hi] = std::minmax(p, r);
            mCandidates.erase(mCandidates.lower_bound({lo, hi, 0}),
                              mCandidates.lower_bound({lo, hi + 1, 0}));
        }
    }

    void Merge(size_t p, size_t q, size_t i) {
        std::vector<int> joined = *Joined(p, q, i);
        DropCandidates(p);
        DropCandidates(q);
        RemoveEdges(p);
        RemoveEdges(q);
        mParts[p] = std::move(joined);
        mAlive[q] = false;
        mParts[q].clear();
        AddEdges(p);
        for (size_t r : Neighbours(p)) AddCandidates(std::min(p, r), std::max(p, r));
    }

    const std::vector<Vector2>& mPoly;
    std::vector<std::vector<int>> mParts;
    std::vector<bool> mAlive;
    int mMaxVertices;
    std::unordered_map<uint64_t, size_t> mEdgeOwner;  // directed edge -> the piece it bounds
    std::set<Candidate> mCandidates;
};

}  // namespace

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

    std::vector<std::vector<int>> parts = EarClip(poly);
    if (parts.empty()) return {};

    parts = PieceMerger(poly, std::move(parts), maxVertices).Run();
    std::vector<std::vector<Vector2>> out;
    for (const auto& idx : parts) out.push_back(Simplify(PointsOf(poly, idx), 0, true, 1e-6f));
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
