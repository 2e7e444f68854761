// Checks made once the whole map is read. Everything a later step could hand to the physics is
// checked here: finite numbers, positive sizes, bounded extents, polygons with area and
// well-separated points, so a loaded map never makes Box2D assert.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/tiled/TiledReadContext.h"

namespace engine::tiled_detail {
namespace {

// Walks a fully read map once, reports each problem through the shared read context and fills in
// values that depend on several parts of the map. Tilesets are sorted and given their gid ranges
// first, then group values are folded into their children, and only then are layers and objects
// checked against those results. Object ids are compared across all layers before the map is
// indexed, and references between objects are looked up last. Most checks stop at the first
// problem of an item, so later steps can rely on what earlier ones proved. The map is changed as
// well as checked: tileset order, last gids, layer totals and missing tile object sizes are
// written back.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Gives the wording that error messages use for a shape. There is no default case, so a value
// matching none of the cases gets the general word at the end.
const char* ShapeName(TiledShape shape) {
    switch (shape) {
        case TiledShape::Rectangle:
            return "rectangle";
        case TiledShape::Ellipse:
            return "ellipse";
        case TiledShape::Point:
            return "point";
        case TiledShape::Polygon:
            return "polygon";
        case TiledShape::Polyline:
            return "polyline";
        case TiledShape::Text:
            return "text object";
        case TiledShape::Tile:
            return "tile object";
    }
    return "object";
}

// Holds only references, so the map and the context must outlive it; ValidateTiledMap uses it as a
// temporary.
class Validator {
public:
    Validator(TiledMap& map, TiledReadContext& ctx) : mMap(map), mCtx(ctx) {}

    // The order matters: gid lookups in the layers come after the tileset ranges are set, offsets
    // are tested on the totals, and References needs the index built just before it. A full
    // context ends the layer loop early, but the id and reference passes still run.
    void Run() {
        Tilesets();
        GroupTotals();
        for (int l = 0; l < int(mMap.layers.size()) && !mCtx.Full(); ++l) Layer(l);
        UniqueIds();
        mMap.IndexObjects();
        References();
    }

private:
    void Error(const std::string& where, const std::string& message) {
        mCtx.Error(mMap.file, where, message);
    }

    void Tilesets() {
        auto& sets = mMap.tilesets;
        // Sorting by first gid lets each tileset be compared with its direct neighbours below.
        // Being stable, it keeps tilesets with equal first gids in file order.
        std::stable_sort(
            sets.begin(), sets.end(),
            [](const TiledTileset& a, const TiledTileset& b) { return a.firstgid < b.firstgid; });
        for (std::size_t i = 0; i < sets.size(); ++i) {
            TiledTileset& t = sets[i];
            std::string where = "tileset " + Quoted(t.name);
            if (t.firstgid < 1 || std::uint32_t(t.firstgid) > TiledLimits::kMaxGid) {
                Error(where, "first gid " + std::to_string(t.firstgid) + " is outside 1.." +
                                 std::to_string(TiledLimits::kMaxGid));
                // A last gid of 0 keeps this tileset from being reported as overlapping the next
                // one.
                t.lastgid = 0;
                continue;
            }
            // The end is worked out in 64 bits, so a large first gid plus a large count cannot
            // overflow before it is compared with the limit.
            std::int64_t last;
            // A collection can have gaps in its ids, so its end comes from the id of its last
            // tile, which requires the tiles to be in ascending id order. An empty one ends at
            // firstgid - 1, an empty range.
            if (t.collection)
                last = std::int64_t(t.firstgid) + (t.tiles.empty() ? -1 : t.tiles.back().id);
            else if (t.tilecountKnown)
                last = std::int64_t(t.firstgid) + t.tilecount - 1;
            else if (i + 1 < sets.size())
                last =
                    std::max<std::int64_t>(t.firstgid - 1, std::int64_t(sets[i + 1].firstgid) - 1);
            else
                last = TiledLimits::kMaxGid;
            if (last > std::int64_t(TiledLimits::kMaxGid)) {
                Error(where,
                      "its tiles run past the highest gid " + std::to_string(TiledLimits::kMaxGid));
                last = TiledLimits::kMaxGid;
            }
            // Clamped at 0 because a negative value would wrap to a huge unsigned gid.
            t.lastgid = std::uint32_t(std::max<std::int64_t>(last, 0));
            if (i > 0 && sets[i - 1].lastgid >= std::uint32_t(t.firstgid) &&
                sets[i - 1].firstgid >= 1)
                Error(where, "first gid " + std::to_string(t.firstgid) + " lies inside tileset " +
                                 Quoted(sets[i - 1].name) + " (gids " +
                                 std::to_string(sets[i - 1].firstgid) + ".." +
                                 std::to_string(sets[i - 1].lastgid) + ")");
        }
    }

    // Combines each layer with its parent's totals, which already include the groups further up. A
    // layer of opacity 0.5 in a group of 0.5 ends at 0.25, and one hidden group hides everything
    // below it. A parent index out of range, such as -1, leaves the layer's own values as the
    // totals.
    void GroupTotals() {
        for (TiledLayer& layer : mMap.layers) {
            layer.totalVisible = layer.visible;
            layer.totalOpacity = layer.opacity;
            layer.totalOffsetX = layer.offsetx;
            layer.totalOffsetY = layer.offsety;
            if (layer.parent >= 0 && layer.parent < int(mMap.layers.size())) {
                // A group always comes before its children, so its totals are ready.
                const TiledLayer& group = mMap.layers[layer.parent];
                layer.totalVisible = layer.totalVisible && group.totalVisible;
                layer.totalOpacity *= group.totalOpacity;
                layer.totalOffsetX += group.totalOffsetX;
                layer.totalOffsetY += group.totalOffsetY;
            }
        }
    }

    // Takes world units, not map pixels, so callers convert first. The limit applies to each axis
    // separately and is itself allowed.
    bool InWorld(double unitsX, double unitsY) const {
        return std::isfinite(unitsX) && std::isfinite(unitsY) &&
               std::abs(unitsX) <= TiledLimits::kMaxWorldExtent &&
               std::abs(unitsY) <= TiledLimits::kMaxWorldExtent;
    }

    void Layer(int index) {
        TiledLayer& layer = mMap.layers[index];
        std::string where = TiledLayerWhere(layer);
        // Written as a negated range test so that NaN, which fails both comparisons, is reported
        // too.
        if (!(layer.opacity >= 0 && layer.opacity <= 1))
            Error(where, "opacity " + Number(layer.opacity) + " is outside 0..1");
        // The total is tested because offsets that are small on their own can add up through
        // nested groups.
        TiledVec2 offset = mMap.PixelDeltaToWorld(layer.totalOffsetX, layer.totalOffsetY);
        if (!InWorld(offset.x, offset.y))
            Error(where, "offset (" + Number(layer.offsetx) + ", " + Number(layer.offsety) +
                             ") is out of bounds");
        if (layer.kind == TiledLayerKind::Tile) TileLayer(layer, where);
        if (layer.kind == TiledLayerKind::Object)
            for (int i = 0; i < int(layer.objects.size()) && !mCtx.Full(); ++i)
                Object(layer, layer.objects[i], i);
    }

    void TileLayer(TiledLayer& layer, const std::string& where) {
        if (layer.width != mMap.width || layer.height != mMap.height) {
            Error(where, "layer size " + std::to_string(layer.width) + " x " +
                             std::to_string(layer.height) + " differs from the map's " +
                             std::to_string(mMap.width) + " x " + std::to_string(mMap.height));
            return;
        }
        // No cells: the reader could not decode them and has said why.
        if (layer.cells.empty()) return;
        // Both factors are widened before multiplying, so the product is not computed in int.
        // Passing this test with cells present also means the width is not zero, which the
        // divisions in the message below rely on.
        if (layer.cells.size() != std::size_t(layer.width) * std::size_t(layer.height)) {
            Error(where, "layer data holds " + std::to_string(layer.cells.size()) +
                             " tiles, the layer has " +
                             std::to_string(std::size_t(layer.width) * layer.height));
            return;
        }
        // A gid that finds no tileset may belong to the dropped one, so it proves nothing here.
        if (mCtx.tilesetDropped) return;
        // Bad cells are counted and only the first is kept, giving one error per layer instead of
        // one per cell.
        std::size_t bad = 0, first = 0;
        std::uint32_t firstGid = 0;
        for (std::size_t i = 0; i < layer.cells.size(); ++i) {
            std::uint32_t gid = layer.cells[i].gid;
            // Gid 0 marks an empty cell.
            if (gid == 0 || mMap.TilesetForGid(gid)) continue;
            if (bad++ == 0) {
                first = i;
                firstGid = gid;
            }
        }
        // Cells are stored row by row: in a layer 10 wide, index 23 is cell (3, 2).
        if (bad > 0)
            Error(where, "gid " + std::to_string(firstGid) + " at cell (" +
                             std::to_string(first % layer.width) + ", " +
                             std::to_string(first / layer.width) + ") is outside every tileset" +
                             (bad > 1 ? " (" + std::to_string(bad) + " cells in all)" : ""));
    }

    // The size a tile object takes when the file gives none: its tile's.
    void DefaultTileSize(TiledObject& object, const TiledTileset& tileset) {
        // Starts from the tileset's common tile size and replaces it with the tile's own size or,
        // failing that, its image size. Each pair is used only when both numbers are positive, so
        // width and height never come from different sources.
        double w = tileset.tilewidth, h = tileset.tileheight;
        // Tiles are looked up by their id within the tileset: gid 105 with first gid 100 is tile
        // 5.
        if (const TiledTile* tile = tileset.FindTile(int(object.tile.gid - tileset.firstgid))) {
            if (tile->width > 0 && tile->height > 0) {
                w = tile->width;
                h = tile->height;
            } else if (tile->imagewidth > 0 && tile->imageheight > 0) {
                w = tile->imagewidth;
                h = tile->imageheight;
            }
        }
        object.width = w;
        object.height = h;
    }

    void Object(TiledLayer& layer, TiledObject& object, int index) {
        std::string where = TiledObjectWhere(object, &layer, index);
        const char* shape = ShapeName(object.shape);
        // This comes first because NaN would slip through the negative size test below.
        if (!std::isfinite(object.x) || !std::isfinite(object.y) || !std::isfinite(object.width) ||
            !std::isfinite(object.height) || !std::isfinite(object.rotation)) {
            Error(where, "position, size or rotation is not a finite number");
            return;
        }
        if (object.width < 0 || object.height < 0) {
            Error(where, std::string(shape) + " has a negative size (" + Number(object.width) +
                             " x " + Number(object.height) + ")");
            return;
        }
        if (object.shape == TiledShape::Tile) {
            const TiledTileset* tileset = mMap.TilesetForGid(object.tile.gid);
            if (!tileset && mCtx.tilesetDropped) return;
            if (!tileset) {
                Error(where,
                      "gid " + std::to_string(object.tile.gid) + " is outside every tileset");
                return;
            }
            // Must happen before the size is converted and checked, or a tile object without a
            // size would be reported as zero sized. If just one side is 0 nothing is filled in,
            // and the size check reports it.
            if (object.width == 0 && object.height == 0) DefaultTileSize(object, *tileset);
        }
        TiledVec2 pos = mMap.ObjectPosition(object);
        TiledVec2 size = mMap.ObjectSize(object);
        if (!InWorld(pos.x, pos.y) || !InWorld(size.x, size.y)) {
            Error(where, "position (" + Number(object.x) + ", " + Number(object.y) +
                             ") or size is out of bounds");
            return;
        }
        // The minimum is compared in world units, after conversion, while the messages quote the
        // numbers from the file. A point needs no size, and polygons and polylines are judged by
        // their points instead.
        switch (object.shape) {
            case TiledShape::Rectangle:
            case TiledShape::Ellipse:
            case TiledShape::Text:
            case TiledShape::Tile:
                if (size.x < TiledLimits::kMinPointSpacing ||
                    size.y < TiledLimits::kMinPointSpacing)
                    Error(where, std::string(shape) +
                                     (object.width == 0 || object.height == 0
                                          ? " has zero size ("
                                          : " is smaller than 0.005 units (") +
                                     Number(object.width) + " x " + Number(object.height) + ")");
                break;
            case TiledShape::Point:
                break;
            case TiledShape::Polygon:
            case TiledShape::Polyline:
                Points(object, where, shape);
                break;
        }
    }

    // Runs from cheap to costly: count, bounds, spacing, then area for polygons. Each step returns
    // on its first error, so the later ones work on bounded points.
    void Points(const TiledObject& object, const std::string& where, const char* shape) {
        bool polygon = object.shape == TiledShape::Polygon;
        std::size_t n = object.points.size();
        std::size_t needed = polygon ? 3 : 2;
        if (n < needed) {
            Error(where, std::string(shape) + " has " + std::to_string(n) + " point" +
                             (n == 1 ? "" : "s") + "; at least " + std::to_string(needed) +
                             " are needed");
            return;
        }
        // The loops below index this with the count from the object, so it must hold one entry per
        // point.
        std::vector<TiledVec2> units = mMap.LocalPoints(object);
        // The finite test in Object does not cover the points; a NaN or infinite coordinate is
        // caught here.
        for (std::size_t i = 0; i < n; ++i)
            if (!InWorld(units[i].x, units[i].y)) {
                Error(where,
                      std::string(shape) + " point " + std::to_string(i + 1) + " is out of bounds");
                return;
            }
        // A polygon has a closing edge from the last point to the first, a polyline does not. With
        // 4 points a polygon checks 4 pairs, the last reported as points 4 and 1, and a polyline
        // checks 3.
        std::size_t segments = polygon ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const TiledVec2& a = units[i];
            const TiledVec2& b = units[(i + 1) % n];
            if (std::hypot(b.x - a.x, b.y - a.y) < TiledLimits::kMinPointSpacing) {
                Error(where, std::string(shape) + " points " + std::to_string(i + 1) + " and " +
                                 std::to_string((i + 1) % n + 1) + " are closer than " +
                                 Number(TiledLimits::kMinPointSpacing) + " units");
                return;
            }
        }
        if (!polygon) return;
        // Shoelace sum: for (0,0), (2,0), (0,1) the terms are 0, 2 and 0, so the area is 1. Its
        // sign depends on the winding direction, hence the absolute value.
        double twiceArea = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const TiledVec2& a = units[i];
            const TiledVec2& b = units[(i + 1) % n];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        if (!(std::abs(twiceArea) / 2 >= TiledLimits::kMinPolygonArea))
            Error(where, "polygon has no area (its points are collinear)");
    }

    // Ids must be unique across the whole map, not just within a layer. Id 0 counts as no id and
    // may repeat.
    void UniqueIds() {
        std::map<int, int> seen;
        for (const TiledLayer& layer : mMap.layers)
            for (const TiledObject& object : layer.objects) {
                if (object.id < 0) Error(TiledObjectWhere(object, &layer, -1), "negative id");
                // The count is read before it is raised, so the error appears at the second use
                // only; a third or later use adds no further message.
                if (object.id > 0 && seen[object.id]++ == 1)
                    Error("object " + std::to_string(object.id), "the id is used by two objects");
            }
    }

    void CheckRefs(const TiledProperties& properties, const std::string& where) {
        for (const TiledProperty& p : properties)
            if (p.type == TiledPropertyType::Object && p.intValue != 0 &&
                !mMap.FindObject(p.intValue))
                Error(where, "property " + Quoted(p.name) + " refers to object " +
                                 std::to_string(p.intValue) + ", which does not exist");
    }

    void References() {
        // A reference to a dropped object would look broken although the file does contain its
        // target, so the whole pass is skipped.
        if (mCtx.objectDropped) return;
        CheckRefs(mMap.properties, "");
        for (const TiledLayer& layer : mMap.layers) {
            CheckRefs(layer.properties, TiledLayerWhere(layer));
            for (int i = 0; i < int(layer.objects.size()); ++i)
                CheckRefs(layer.objects[i].properties,
                          TiledObjectWhere(layer.objects[i], &layer, i));
        }
    }

    TiledMap& mMap;
    TiledReadContext& mCtx;
};

}  // namespace

void ValidateTiledMap(TiledMap& map, TiledReadContext& ctx) {
    Validator(map, ctx).Run();
}

}  // namespace engine::tiled_detail
