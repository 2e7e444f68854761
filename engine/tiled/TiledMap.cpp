/*
 * Answers questions about a loaded map: which tileset and tile a gid means, which layer or object
 * a name or id means, and where pixel data lands in world units. Gid lookups go through
 * TilesetForGid, which depends on tilesets sorted by firstgid. Object lookups use the index that
 * IndexObjects builds, so it has to run before FindObject or ResolveReference. Object positions
 * and shape points pass through PixelToWorld or PixelDeltaToWorld, with rotation done earlier,
 * while the values are still pixels.
 */
#include "engine/tiled/TiledMap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where the anchor sits in the object's box, as fractions from the left and from the top.
TiledPoint AnchorFraction(std::string_view alignment) {
    if (alignment == "topleft") return {0, 0};
    if (alignment == "top") return {0.5, 0};
    if (alignment == "topright") return {1, 0};
    if (alignment == "left") return {0, 0.5};
    if (alignment == "center") return {0.5, 0.5};
    if (alignment == "right") return {1, 0.5};
    if (alignment == "bottom") return {0.5, 1};
    if (alignment == "bottomright") return {1, 1};
    return {0, 1};  // "bottomleft", and "unspecified" in orthogonal maps
}

// A pixel offset (y down) turned clockwise by `degrees`, as Tiled turns objects.
TiledPoint Rotate(TiledPoint p, double degrees) {
    // With y pointing down, the usual rotation formula turns clockwise on screen: (8, 0) by 90
    // degrees becomes (0, 8), straight down. Zero returns the point untouched, so unrotated
    // objects pick up no rounding error.
    if (degrees == 0) return p;
    double r = degrees * 3.14159265358979323846 / 180.0;
    double c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

std::string TiledError::Format() const {
    if (where.empty()) return file + ": " + message;
    return file + ": " + where + ": " + message;
}

const TiledProperty* FindTiledProperty(const TiledProperties& properties, std::string_view name) {
    for (const TiledProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

TiledCell TiledCell::FromRaw(std::uint32_t raw) {
    TiledCell cell;
    // All four flag bits are masked off, but only three are kept as fields: 0x80000005 gives gid 5
    // with flipH set, and 0x10000005 gives plain gid 5.
    cell.gid = raw & ~TiledGidFlags::kAll;
    cell.flipH = (raw & TiledGidFlags::kFlipH) != 0;
    cell.flipV = (raw & TiledGidFlags::kFlipV) != 0;
    cell.flipD = (raw & TiledGidFlags::kFlipD) != 0;
    return cell;
}

const TiledTile* TiledTileset::FindTile(int localId) const {
    // lower_bound gives the first tile whose id is not below localId, so the equality test is
    // still needed: with tiles 2 and 7, asking for 5 lands on 7 and must return null. Relies on
    // `tiles` being sorted by id.
    auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                               [](const TiledTile& t, int id) { return t.id < id; });
    return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

bool TiledTileset::HasTile(int localId) const {
    if (localId < 0) return false;
    // A collection may have gaps in its ids, so only a listed tile counts. Otherwise an upper
    // bound is enough: tilecount when known, else lastgid. With firstgid 101 and lastgid 200,
    // local id 99 is the last one accepted.
    if (collection) return FindTile(localId) != nullptr;
    if (!tilecountKnown) return std::uint32_t(firstgid) + std::uint32_t(localId) <= lastgid;
    return localId < tilecount;
}

const TiledTileset* TiledMap::TilesetForGid(std::uint32_t gid) const {
    gid &= ~TiledGidFlags::kAll;
    if (gid == 0) return nullptr;
    // Finds the first tileset that starts above the gid; the one before it is the only candidate.
    // With first gids 1 and 101, gid 100 stops at the second, so the first is taken.
    auto it = std::upper_bound(
        tilesets.begin(), tilesets.end(), gid,
        [](std::uint32_t g, const TiledTileset& t) { return g < std::uint32_t(t.firstgid); });
    if (it == tilesets.begin()) return nullptr;
    const TiledTileset& tileset = *std::prev(it);
    // The candidate may end before the next tileset begins; a gid in that gap belongs to none.
    if (gid > tileset.lastgid) return nullptr;
    return tileset.HasTile(int(gid - std::uint32_t(tileset.firstgid))) ? &tileset : nullptr;
}

const TiledTile* TiledMap::TileForGid(std::uint32_t gid) const {
    const TiledTileset* tileset = TilesetForGid(gid);
    if (!tileset) return nullptr;
    // The flag bits are stripped again because TilesetForGid clears them only in its own copy.
    return tileset->FindTile(int((gid & ~TiledGidFlags::kAll) - std::uint32_t(tileset->firstgid)));
}

const TiledLayer* TiledMap::FindLayer(std::string_view pathOrName) const {
    // Two passes, so that a path match in a late layer wins over a name match in an earlier one.
    for (const TiledLayer& layer : layers)
        if (layer.path == pathOrName) return &layer;
    for (const TiledLayer& layer : layers)
        if (layer.name == pathOrName) return &layer;
    return nullptr;
}

void TiledMap::IndexObjects() {
    objectIndex.clear();
    for (int l = 0; l < int(layers.size()); ++l)
        for (int i = 0; i < int(layers[l].objects.size()); ++i)
            if (layers[l].objects[i].id > 0) objectIndex.push_back({layers[l].objects[i].id, l, i});
    // Stable, so objects sharing an id stay in layer order and FindObject returns the first of
    // them.
    std::stable_sort(
        objectIndex.begin(), objectIndex.end(),
        [](const ObjectIndexEntry& a, const ObjectIndexEntry& b) { return a.id < b.id; });
}

const TiledObject* TiledMap::FindObject(int id) const {
    if (id <= 0) return nullptr;
    auto it = std::lower_bound(objectIndex.begin(), objectIndex.end(), id,
                               [](const ObjectIndexEntry& e, int v) { return e.id < v; });
    if (it == objectIndex.end() || it->id != id) return nullptr;
    // The index holds positions and does not follow later edits, so they are checked against the
    // current sizes and the id is compared once more below. A stale entry then gives null instead
    // of a wrong object.
    if (it->layer >= int(layers.size()) || it->index >= int(layers[it->layer].objects.size()))
        return nullptr;
    const TiledObject& object = layers[it->layer].objects[it->index];
    return object.id == id ? &object : nullptr;
}

const TiledObject* TiledMap::ResolveReference(const TiledObject& from, std::string_view property,
                                              int id, std::vector<TiledError>& errors) const {
    const TiledObject* target = FindObject(id);
    if (!target) {
        // An object not yet placed in a layer has index -1; the location text then goes without a
        // layer.
        const TiledLayer* layer =
            from.layer >= 0 && from.layer < int(layers.size()) ? &layers[from.layer] : nullptr;
        errors.push_back({file, TiledObjectWhere(from, layer, -1),
                          "property \"" + std::string(property) + "\" refers to object " +
                              std::to_string(id) + ", which does not exist"});
    }
    return target;
}

std::string TiledMap::ObjectClass(const TiledObject& object) const {
    // Only a tile object with no class of its own falls back to its tile; other shapes return
    // their type even when it is empty.
    if (!object.type.empty() || object.shape != TiledShape::Tile) return object.type;
    const TiledTile* tile = TileForGid(object.tile.gid);
    return tile ? tile->type : std::string();
}

TiledVec2 TiledMap::PixelToWorld(double px, double py) const {
    // Measures y from the bottom edge: in a map 10 tiles high with 16-pixel tiles, pixel (32, 48)
    // becomes (2, 7).
    return {px / tilewidth, double(height) - py / tileheight};
}

TiledVec2 TiledMap::PixelDeltaToWorld(double dx, double dy) const {
    // An offset has no origin, so y only changes sign and the map height plays no part.
    return {dx / tilewidth, -dy / tileheight};
}

TiledVec2 TiledMap::CellToWorld(int col, int row) const {
    // Rows count down from the top and a cell is placed by its lower edge, hence the extra 1: with
    // height 10, row 0 starts at y 9 and row 9 at y 0.
    return {double(col), double(height - 1 - row)};
}

TiledVec2 TiledMap::LayerOffset(const TiledLayer& layer) const {
    return PixelDeltaToWorld(layer.totalOffsetX, layer.totalOffsetY);
}

TiledVec2 TiledMap::ObjectPosition(const TiledObject& object) const {
    double ox = 0, oy = 0;
    if (object.layer >= 0 && object.layer < int(layers.size())) {
        ox = layers[object.layer].totalOffsetX;
        oy = layers[object.layer].totalOffsetY;
    }
    return PixelToWorld(object.x + ox, object.y + oy);
}

TiledVec2 TiledMap::ObjectCenter(const TiledObject& object) const {
    TiledVec2 anchor = ObjectPosition(object);
    TiledPoint fraction{0, 0};
    switch (object.shape) {
        case TiledShape::Point:
        case TiledShape::Polygon:
        case TiledShape::Polyline:
            return anchor;
        case TiledShape::Tile: {
            const TiledTileset* tileset = TilesetForGid(object.tile.gid);
            // A gid that no tileset holds gets an empty alignment, which AnchorFraction treats as
            // bottom-left.
            fraction = AnchorFraction(tileset ? tileset->objectalignment : "");
            break;
        }
        default:
            break;
    }
    // The vector from the anchor to the box's centre. A 16 x 16 tile object anchored bottom-left
    // gives (8, -8), which unrotated becomes (0.5, 0.5) in world units with 16-pixel tiles. The
    // turn comes before the conversion because non-square tiles scale the two axes differently,
    // which would distort the angle.
    TiledPoint local{(0.5 - fraction.x) * object.width, (0.5 - fraction.y) * object.height};
    TiledPoint turned = Rotate(local, object.rotation);
    TiledVec2 delta = PixelDeltaToWorld(turned.x, turned.y);
    return {anchor.x + delta.x, anchor.y + delta.y};
}

TiledVec2 TiledMap::ObjectSize(const TiledObject& object) const {
    return {object.width / tilewidth, object.height / tileheight};
}

std::vector<TiledVec2> TiledMap::LocalPoints(const TiledObject& object) const {
    std::vector<TiledVec2> out;
    out.reserve(object.points.size());
    for (const TiledPoint& p : object.points) out.push_back(PixelDeltaToWorld(p.x, p.y));
    return out;
}

std::vector<TiledVec2> TiledMap::WorldPoints(const TiledObject& object) const {
    TiledVec2 anchor = ObjectPosition(object);
    std::vector<TiledVec2> out;
    out.reserve(object.points.size());
    for (const TiledPoint& p : object.points) {
        // Turned in pixels and then converted, for the same reason as in ObjectCenter.
        TiledPoint turned = Rotate(p, object.rotation);
        TiledVec2 delta = PixelDeltaToWorld(turned.x, turned.y);
        out.push_back({anchor.x + delta.x, anchor.y + delta.y});
    }
    return out;
}

std::string TiledObjectWhere(const TiledObject& object, const TiledLayer* layer, int index) {
    if (object.id > 0) return "object " + std::to_string(object.id);
    std::string out;
    // Control characters are dropped to keep an error on one line; a name made only of them counts
    // as empty and falls through to the position.
    for (char c : object.name)
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    if (out.size() > 200) out = out.substr(0, 200) + "...";
    if (!out.empty()) return "object \"" + out + "\"";
    // `index` is zero-based but shown from 1; a negative one means the position is unknown.
    out = index >= 0 ? "object #" + std::to_string(index + 1) : "object";
    if (layer) out += " of " + TiledLayerWhere(*layer);
    return out;
}

std::string TiledLayerWhere(const TiledLayer& layer) {
    std::string name;
    // Uses the bare name while the path has not been set.
    for (char c : layer.path.empty() ? layer.name : layer.path)
        if (static_cast<unsigned char>(c) >= 0x20) name += c;
    if (name.size() > 200) name = name.substr(0, 200) + "...";
    return "layer \"" + name + "\"";
}

}  // namespace engine
