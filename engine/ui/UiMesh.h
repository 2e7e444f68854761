#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// One vertex of UI geometry in the local space of its graphic (canvas units, y up).
struct UiVertex {
    Vector2 position;
    Color color;
    Vector2 uv;  // 0..1 across the texture, v down (row 0 of the image is v = 0)
};

// Triangles a graphic draws, three indices each.
class UiMesh {
public:
    std::vector<UiVertex> vertices;
    std::vector<int> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    int AddVertex(const Vector2& position, const Color& color, const Vector2& uv) {
        vertices.push_back({position, color, uv});
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // A rectangle; `uv` gives the texture coordinates of its lower-left (min) and upper-right
    // (max) corners.
    void AddQuad(const Rect& position, const Rect& uv, const Color& color) {
        int a = AddVertex(position.min(), color, uv.min());
        int b = AddVertex({position.xMin(), position.yMax()}, color, {uv.xMin(), uv.yMax()});
        int c = AddVertex(position.max(), color, uv.max());
        int d = AddVertex({position.xMax(), position.yMin()}, color, {uv.xMax(), uv.yMin()});
        AddTriangle(a, b, c);
        AddTriangle(c, d, a);
    }
    // The covered area (sum of the triangles' areas).
    float Area() const {
        float area = 0;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector2 p = vertices[indices[i]].position, q = vertices[indices[i + 1]].position,
                    r = vertices[indices[i + 2]].position;
            area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return area;
    }
    // Whether `point` lies in one of the triangles (edges included).
    bool Contains(const Vector2& point) const {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector2 p = vertices[indices[i]].position, q = vertices[indices[i + 1]].position,
                    r = vertices[indices[i + 2]].position;
            auto side = [](Vector2 a, Vector2 b, Vector2 c) {
                return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            };
            if (std::abs(side(p, q, r)) < 1e-6f) continue;  // no area
            float d1 = side(p, q, point), d2 = side(q, r, point), d3 = side(r, p, point);
            bool hasNeg = d1 < -1e-4f || d2 < -1e-4f || d3 < -1e-4f;
            bool hasPos = d1 > 1e-4f || d2 > 1e-4f || d3 > 1e-4f;
            if (!(hasNeg && hasPos)) return true;
        }
        return false;
    }
};

}  // namespace engine
