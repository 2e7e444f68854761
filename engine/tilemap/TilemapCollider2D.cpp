/*
 * Turns the solid cells of a tile map into collision shapes: outlines for solid ground, boxes for
 * a trigger. DescribeShapes and GeometryHash both get the map from Map, which remembers the one it
 * found. The hash combines the map's collider version, its cell size and its id, so a change in
 * one of them shows without building the shapes.
 */
#include "engine/tilemap/TilemapCollider2D.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tilemap/TileOutline.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {
namespace {

const ComponentRegistration<TilemapCollider2D> kTilemapCollider2D("TilemapCollider2D", [](auto& t) {
    t.template Base<Collider2D>();
});

}  // namespace

const Tilemap* TilemapCollider2D::Map() const {
    const Tilemap* map = mMap->Get();
    // A destroyed map is looked up anew. While none is found, null is stored and the next call
    // searches again.
    if (map && !map->IsDestroyed()) return map;
    Tilemap* found = GetComponent<Tilemap>();
    *mMap = found;
    return found;
}

void TilemapCollider2D::DescribeShapes(ShapeList& shapes) const {
    const Tilemap* map = Map();
    if (!map) {
        shapes.Fail("there is no Tilemap on the same object");
        return;
    }
    Vector2 cell = map->cellSize();
    // Comparisons with NaN are false, so the finite test has to catch it.
    if (!std::isfinite(cell.x) || !std::isfinite(cell.y) || cell.x <= 0 || cell.y <= 0) {
        shapes.Fail("the tile map's cell size is not positive");
        return;
    }
    std::vector<Vector2Int> solid;
    map->ForEachCell([&](const Tilemap::CellView& v) {
        if (v.collider != TileColliderType::None) solid.push_back({v.cell.x, v.cell.y});
    });
    if (isTrigger()) {
        for (const CellRect& r : MergeCellsIntoRects(solid)) {
            Vector2 size(r.size.x * cell.x, r.size.y * cell.y);
            // With cells of 0.5, a rect at min (2, 0) of 3 by 1 cells gets size (1.5, 0.5) and
            // center (1.75, 0.25).
            Vector2 center(r.min.x * cell.x + size.x * 0.5f, r.min.y * cell.y + size.y * 0.5f);
            shapes.AddBox(center, size);
        }
        return;
    }
    for (const auto& loop : TraceCellOutlines(solid)) {
        std::vector<Vector2> points;
        points.reserve(loop.size());
        for (Vector2Int p : loop) points.push_back({p.x * cell.x, p.y * cell.y});
        shapes.AddLoop(std::move(points));
    }
}

uint64_t TilemapCollider2D::GeometryHash() const {
    const Tilemap* map = Map();
    if (!map) return 5;
    // The id is cut to 24 bits, which a float holds exactly.
    return HashFloats({static_cast<float>(map->ColliderVersion()), map->cellSize().x,
                       map->cellSize().y, static_cast<float>(map->GetInstanceID() & 0xFFFFFF)},
                      6);
}

}  // namespace engine
