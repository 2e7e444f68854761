/*
 * Registers the box collider's size field on top of the common collider fields, and describes the
 * box to the physics world as one shape.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

struct BoxCollider2DFields {
    static void Declare(TypeBuilder<BoxCollider2D>& t) {
        t.Base<Collider2D>();
        t.Field("size", &BoxCollider2D::mSize);
    }
};

namespace {
const ComponentRegistration<BoxCollider2D> kBoxCollider2D("BoxCollider2D", [](auto& t) {
    BoxCollider2DFields::Declare(t);
});
}  // namespace

void BoxCollider2D::DescribeShapes(ShapeList& shapes) const {
    // SetSize stores whatever it is given, so bad sizes are caught here. NaN needs the isfinite
    // test, since `NaN <= 0` is false.
    if (!std::isfinite(mSize.x) || !std::isfinite(mSize.y) || mSize.x <= 0 || mSize.y <= 0) {
        shapes.Fail("size (" + std::to_string(mSize.x) + ", " + std::to_string(mSize.y) +
                    ") is not positive");
        return;
    }
    shapes.AddBox({0, 0}, mSize);
}

}  // namespace engine
