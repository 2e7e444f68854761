/*
 * Checks an open polyline of points before adding it as edges, reporting unusable input as a
 * failure text instead of a shape, and hashes those points.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Geometry2D.h"

namespace engine {

struct EdgeCollider2DFields {
    static void Declare(TypeBuilder<EdgeCollider2D>& t) {
        t.Base<Collider2D>();
        t.Field("points", &EdgeCollider2D::mPoints);
    }
};

namespace {
const ComponentRegistration<EdgeCollider2D> kEdgeCollider2D("EdgeCollider2D", [](auto& t) {
    EdgeCollider2DFields::Declare(t);
});
}  // namespace

void EdgeCollider2D::DescribeShapes(ShapeList& shapes) const {
    if (!geometry::AllFinite(mPoints)) {
        shapes.Fail("a point is not a finite number");
        return;
    }
    if (mPoints.size() < 2) {
        shapes.Fail("an edge needs at least 2 points");
        return;
    }
    shapes.AddEdges(mPoints);
}

uint64_t EdgeCollider2D::GeometryHash() const {
    // The hash starts from the point count and each step takes the previous result, so it depends
    // on order as well as values.
    uint64_t h = HashFloats({static_cast<float>(mPoints.size())}, 4);
    for (const Vector2& p : mPoints) h = HashFloats({p.x, p.y}, h);
    return h;
}

}  // namespace engine
