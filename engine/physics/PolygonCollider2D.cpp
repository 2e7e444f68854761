/*
 * Stores the outlines of a polygon collider, converts them from and to JSON, and hands them on as
 * polygon shapes. The setters end in ShapeChanged, and GeometryHash lets the world notice changed
 * points. Only finite values and point counts are checked here; crossings and area are judged when
 * the world builds the shapes.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Geometry2D.h"

namespace engine {

bool FieldCodec<PolygonPaths>::Read(PolygonPaths& out, const nlohmann::json& j,
                                    FieldReadContext& ctx, std::string& error) {
    if (!j.is_array()) {
        error = "expected a list of points or a list of paths";
        return false;
    }
    // The depth of the first entry decides. In [[0, 0], [1, 0], [1, 1]] the value j[0][0] is a
    // number, so it is one path; with one more level of brackets it is an array, so it is a list
    // of paths. An empty list counts as one path.
    bool listOfPaths = !j.empty() && j[0].is_array() && !j[0].empty() && j[0][0].is_array();
    PolygonPaths paths;
    if (listOfPaths) {
        if (!FieldCodec<std::vector<std::vector<Vector2>>>::Read(paths.paths, j, ctx, error))
            return false;
    } else {
        paths.paths.emplace_back();
        if (!FieldCodec<std::vector<Vector2>>::Read(paths.paths[0], j, ctx, error)) return false;
    }
    // Assigned only after a full read, so a failure leaves out untouched.
    out = std::move(paths);
    return true;
}

nlohmann::json FieldCodec<PolygonPaths>::Write(const PolygonPaths& p) {
    return FieldCodec<std::vector<std::vector<Vector2>>>::Write(p.paths);
}

struct PolygonCollider2DFields {
    static void Declare(TypeBuilder<PolygonCollider2D>& t) {
        t.Base<Collider2D>();
        t.Field("paths", &PolygonCollider2D::mPaths);
        // Both names bind the same member, so either accepts both forms.
        t.Field("points", &PolygonCollider2D::mPaths);
    }
};

namespace {
const ComponentRegistration<PolygonCollider2D> kPolygonCollider2D("PolygonCollider2D", [](auto& t) {
    PolygonCollider2DFields::Declare(t);
});
}  // namespace

PolygonCollider2D::PolygonCollider2D() {
    mPaths.paths = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    // Stands in for an index out of range, so the returned reference is valid even then.
    static const std::vector<Vector2> kNone;
    return index >= 0 && index < pathCount() ? mPaths.paths[index] : kNone;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0) return;
    // Growing can leave empty paths between. With one path, SetPath(2, ...) creates an empty path
    // 1, and DescribeShapes rejects the whole collider until that path has 3 points.
    if (index >= pathCount()) mPaths.paths.resize(index + 1);
    mPaths.paths[index] = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::SetPathCount(int count) {
    mPaths.paths.resize(count < 0 ? 0 : count);
    ShapeChanged();
}

void PolygonCollider2D::DescribeShapes(ShapeList& shapes) const {
    const auto& all = mPaths.paths;
    // The first bad path fails the collider as a whole. Paths are separate solid polygons, so one
    // inside another cuts no hole.
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& path = all[i];
        std::string where = all.size() > 1 ? "path " + std::to_string(i) + ": " : "";
        if (!geometry::AllFinite(path)) {
            shapes.Fail(where + "a point is not a finite number");
            return;
        }
        if (path.size() < 3) {
            shapes.Fail(where + "a polygon needs at least 3 points");
            return;
        }
        shapes.AddPolygon(path);
    }
}

uint64_t PolygonCollider2D::GeometryHash() const {
    uint64_t h = 3;
    for (const auto& path : mPaths.paths) {
        // Mixing in the point count separates paths that hold the same points in the same order
        // but are split differently, such as 3 + 4 and 4 + 3.
        h = HashFloats({static_cast<float>(path.size())}, h);
        for (const Vector2& p : path) h = HashFloats({p.x, p.y}, h);
    }
    return h;
}

}  // namespace engine
