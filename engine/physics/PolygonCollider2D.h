#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// The outlines of a polygon collider. As a field it reads either one path ([[x, y], ...]) or a
// list of paths ([[[x, y], ...], ...]).
struct PolygonPaths {
    std::vector<std::vector<Vector2>> paths;
};

template <>
struct FieldCodec<PolygonPaths> {
    static bool Read(PolygonPaths& out, const nlohmann::json& j, FieldReadContext& ctx,
                     std::string& error);
    static nlohmann::json Write(const PolygonPaths& p);
    static void Remap(PolygonPaths&, const RefRemap&) {}
};

// One or more simple polygons (convex or not; split into convex parts as the physics engine
// needs). Fields: "points" or "paths" (see PolygonPaths). The default is a unit square.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();

    int pathCount() const { return static_cast<int>(mPaths.paths.size()); }
    const std::vector<Vector2>& GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> points);
    void SetPathCount(int count);
    // The first path (what "points" names).
    const std::vector<Vector2>& points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

protected:
    void DescribeShapes(ShapeList& shapes) const override;
    bool ReportsShapeChanges() const override { return true; }
    uint64_t GeometryHash() const override;

private:
    friend struct PolygonCollider2DFields;
    PolygonPaths mPaths;
};

}  // namespace engine
