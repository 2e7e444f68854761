/*
 * Turns a list of points into a triangle strip as wide as each point asks. Unusable points are
 * filtered out first, then each kept point gives two vertices, one on either side of the line, and
 * neighbouring pairs are joined by two triangles.
 */
#include "engine/render/Polyline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vector2 Perpendicular(Vector2 d) {
    return {-d.y, d.x};
}

Vector2 Normalized(Vector2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 0 ? v / len : Vector2(0, 0);
}

}  // namespace

void AppendPolyline(DrawBatch& batch, const std::vector<PolylinePoint>& input) {
    std::vector<PolylinePoint> points;
    points.reserve(input.size());
    for (const PolylinePoint& p : input) {
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y)) continue;
        if (!points.empty()) {
            // Measured from the last kept point, so many tiny steps still add up to a new one.
            Vector2 d = p.position - points.back().position;
            if (d.x * d.x + d.y * d.y < 1e-4f) continue;
        }
        points.push_back(p);
    }
    const int n = static_cast<int>(points.size());
    if (n < 2) return;

    std::vector<RenderVertex> vertices;
    vertices.reserve(n * 2);
    for (int i = 0; i < n; ++i) {
        Vector2 in = i > 0 ? Normalized(points[i].position - points[i - 1].position) : Vector2(0);
        Vector2 out = i + 1 < n ? Normalized(points[i + 1].position - points[i].position) : in;
        if (i == 0) in = out;
        Vector2 normal = Perpendicular(in);
        Vector2 miter = Normalized(Perpendicular(in + out));
        // A line that turns straight back makes in + out zero, which has no direction.
        if (miter == Vector2(0)) miter = normal;
        // Longer offsets at sharp bends keep the width, limited so spikes stay short.
        float scale = 1.f / std::max(0.35f, std::abs(miter.x * normal.x + miter.y * normal.y));
        // At a right angle the dot product is about 0.707, so width 10 gives an offset of 5 ×
        // 1.414 = 7.07.
        Vector2 offset = miter * (points[i].width * 0.5f * scale);
        vertices.push_back({points[i].position + offset, points[i].color, {0, 0}});
        vertices.push_back({points[i].position - offset, points[i].color, {0, 1}});
    }
    std::vector<int> indices;
    indices.reserve((n - 1) * 6);
    for (int i = 0; i + 1 < n; ++i) {
        // For i = 1 the corners are 2, 3, 4 and 5, giving triangles 2-4-3 and 3-4-5.
        int a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        indices.insert(indices.end(), {a, c, b, b, c, d});
    }
    batch.Triangles(0, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                    static_cast<int>(indices.size()));
}

}  // namespace engine
