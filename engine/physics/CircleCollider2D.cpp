/*
 * Registers the circle collider's radius on top of the common collider fields, and describes the
 * circle to the physics world as one shape.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

struct CircleCollider2DFields {
    static void Declare(TypeBuilder<CircleCollider2D>& t) {
        t.Base<Collider2D>();
        t.Field("radius", &CircleCollider2D::mRadius);
    }
};

namespace {
const ComponentRegistration<CircleCollider2D> kCircleCollider2D("CircleCollider2D", [](auto& t) {
    CircleCollider2DFields::Declare(t);
});
}  // namespace

void CircleCollider2D::DescribeShapes(ShapeList& shapes) const {
    // SetRadius does no checking, so this is where a bad radius is refused; NaN would slip past
    // the comparison alone.
    if (!std::isfinite(mRadius) || mRadius <= 0) {
        shapes.Fail("radius " + std::to_string(mRadius) + " is not positive");
        return;
    }
    shapes.AddCircle({0, 0}, mRadius);
}

}  // namespace engine
