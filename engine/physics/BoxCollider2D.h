#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on the collider's offset. Field: "size" ([w, h], default 1 × 1).
class BoxCollider2D : public Collider2D {
public:
    const Vector2& size() const { return mSize; }
    void SetSize(Vector2 size) {
        mSize = size;
        ShapeChanged();
    }

protected:
    void DescribeShapes(ShapeList& shapes) const override;
    bool ReportsShapeChanges() const override { return true; }
    uint64_t GeometryHash() const override { return HashFloats({mSize.x, mSize.y}, 1); }

private:
    friend struct BoxCollider2DFields;
    Vector2 mSize{1, 1};
};

}  // namespace engine
