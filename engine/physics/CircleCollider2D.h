#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` around the collider's offset; under a non-uniform scale the radius
// follows the larger axis. Field: "radius" (default 0.5).
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return mRadius; }
    void SetRadius(float radius) {
        mRadius = radius;
        ShapeChanged();
    }

protected:
    void DescribeShapes(ShapeList& shapes) const override;
    bool ReportsShapeChanges() const override { return true; }
    uint64_t GeometryHash() const override { return HashFloats({mRadius}, 2); }

private:
    friend struct CircleCollider2DFields;
    float mRadius = 0.5f;
};

}  // namespace engine
