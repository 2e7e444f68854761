#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// An open line through `points` that collides on both sides. Field: "points" (at least two;
// the default is a unit segment along x).
class EdgeCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return mPoints; }
    void SetPoints(std::vector<Vector2> points) {
        mPoints = std::move(points);
        ShapeChanged();
    }
    int pointCount() const { return static_cast<int>(mPoints.size()); }
    int edgeCount() const { return mPoints.size() < 2 ? 0 : static_cast<int>(mPoints.size()) - 1; }

protected:
    void DescribeShapes(ShapeList& shapes) const override;
    bool ReportsShapeChanges() const override { return true; }
    uint64_t GeometryHash() const override;

private:
    friend struct EdgeCollider2DFields;
    std::vector<Vector2> mPoints{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
