#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The geometry a collider describes, in its own object's space before its offset, scale and
// placement are applied. The physics world turns it into engine shapes, checking every value
// first; a collider whose own parameters are wrong calls Fail and gets no shapes.
class ShapeList {
public:
    enum class Kind {
        Circle,   // points[0] = centre, radius
        Polygon,  // any simple polygon; split into convex parts as needed
        Loop,     // closed outline, solid on its left (counter-clockwise around solid ground)
        Edges,    // open line, collides on both sides
    };
    struct Shape {
        Kind kind;
        std::vector<Vector2> points;
        float radius = 0;
    };

    void AddCircle(Vector2 center, float radius) {
        mShapes.push_back({Kind::Circle, {center}, radius});
    }
    void AddBox(Vector2 center, Vector2 size);
    void AddPolygon(std::vector<Vector2> points) {
        mShapes.push_back({Kind::Polygon, std::move(points)});
    }
    void AddLoop(std::vector<Vector2> points) {
        mShapes.push_back({Kind::Loop, std::move(points)});
    }
    void AddEdges(std::vector<Vector2> points) {
        mShapes.push_back({Kind::Edges, std::move(points)});
    }

    // Refuses the collider's geometry; `why` names the fault ("size (0, 1) is not positive").
    void Fail(std::string why) {
        if (mError.empty()) mError = std::move(why);
    }

    const std::vector<Shape>& Shapes() const { return mShapes; }
    const std::string& Error() const { return mError; }
    bool Failed() const { return !mError.empty(); }

private:
    std::vector<Shape> mShapes;
    std::string mError;
};

inline void ShapeList::AddBox(Vector2 center, Vector2 size) {
    Vector2 h = size * 0.5f;
    AddPolygon({center + Vector2(-h.x, -h.y), center + Vector2(h.x, -h.y),
                center + Vector2(h.x, h.y), center + Vector2(-h.x, h.y)});
}

}  // namespace engine
