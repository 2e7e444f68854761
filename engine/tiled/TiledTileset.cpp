// Completing tilesets after reading, and placing template objects into the map's gid range;
// shared by the TMX and JSON readers.
#include <algorithm>

#include "engine/tiled/TiledReadContext.h"

namespace engine::tiled_detail {
namespace {

// The comparison is exact and case-sensitive, so an empty string counts as unknown.
bool KnownAlignment(std::string_view a) {
    for (const char* name : {"unspecified", "topleft", "top", "topright", "left", "center", "right",
                             "bottomleft", "bottom", "bottomright"})
        if (a == name) return true;
    return false;
}

// Tiles along one side of the image: (size - 2 margin + spacing) / (tile + spacing).
int FitTiles(int imageSize, int tileSize, int margin, int spacing) {
    // A row of n tiles has n - 1 gaps; adding one spacing lets each tile take tile + spacing. A
    // side of 256 with tile 32, margin 1 and spacing 2 gives room 256, and 256 / 34 = 7 tiles, the
    // partial eighth being dropped.
    std::int64_t room = std::int64_t(imageSize) - 2 * std::int64_t(margin) + spacing;
    if (room <= 0) return 0;
    return int(room / (std::int64_t(tileSize) + spacing));
}

}  // namespace

// Works in place and goes on after most faults, so one pass can report several. Expects a negative
// tilecount when the file gave none, as XmlReader::Tileset leaves it.
void FinishTileset(TiledTileset& t, TiledReadContext& ctx) {
    const std::string& file = t.file;
    std::string where = "tileset " + Quoted(t.name);
    auto inRange = [&](int value, int low, int high, const char* what) {
        if (value >= low && value <= high) return true;
        ctx.Error(file, where,
                  std::string(what) + " " + std::to_string(value) + " is outside " +
                      std::to_string(low) + ".." + std::to_string(high));
        return false;
    };
    bool sizesOk = inRange(t.tilewidth, 1, TiledLimits::kMaxTileSize, "tile width");
    // The check stands left of && so that a bad width does not hide a bad height. FitTiles later
    // divides by these sizes, so sizesOk gates it.
    sizesOk = inRange(t.tileheight, 1, TiledLimits::kMaxTileSize, "tile height") && sizesOk;
    inRange(t.spacing, 0, TiledLimits::kMaxTileSize, "spacing");
    inRange(t.margin, 0, TiledLimits::kMaxTileSize, "margin");
    inRange(t.columns, 0, TiledLimits::kMaxTilesetTiles, "column count");
    inRange(t.tileoffsetx, -TiledLimits::kMaxTileSize, TiledLimits::kMaxTileSize, "tile offset x");
    inRange(t.tileoffsety, -TiledLimits::kMaxTileSize, TiledLimits::kMaxTileSize, "tile offset y");
    if (!KnownAlignment(t.objectalignment))
        ctx.Error(file, where, "unknown object alignment " + Quoted(t.objectalignment));

    // Sorting makes equal ids neighbours, which the duplicate check below relies on; the stable
    // sort keeps their file order.
    std::stable_sort(t.tiles.begin(), t.tiles.end(),
                     [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
    for (std::size_t i = 0; i < t.tiles.size(); ++i) {
        const TiledTile& tile = t.tiles[i];
        if (tile.id < 0 || tile.id >= TiledLimits::kMaxTilesetTiles)
            ctx.Error(file, where,
                      "tile id " + std::to_string(tile.id) + " is outside 0.." +
                          std::to_string(TiledLimits::kMaxTilesetTiles - 1));
        else if (i > 0 && t.tiles[i - 1].id == tile.id)
            ctx.Error(file, where, "tile " + std::to_string(tile.id) + " is given twice");
        if (tile.imagewidth < 0 || tile.imageheight < 0 || tile.width < 0 || tile.height < 0)
            ctx.Error(file, where,
                      "tile " + std::to_string(tile.id) + " has a negative image size");
    }

    t.collection = t.image.empty();
    if (t.collection) {
        // Ids in a collection may have gaps: tiles 0, 5 and 9 give a count of 3. That is why this
        // branch returns before the check of ids against the count.
        if (t.tilecount < 0) t.tilecount = int(t.tiles.size());
        inRange(t.tilecount, 0, TiledLimits::kMaxTilesetTiles, "tile count");
        t.tilecountKnown = true;
        return;
    }
    if (t.imagewidth < 0 || t.imageheight < 0) {
        ctx.Error(file, where, "the image size is negative");
        return;
    }
    // Reached with no count and no usable image size. If the size cannot be read, both stay as
    // they were and the count ends up unknown below.
    if (t.tilecount < 0 && (t.imagewidth == 0 || t.imageheight == 0)) {
        int w = 0, h = 0;
        // The image is read for its size: a level reads only files under its asset root.
        if (ctx.Reachable(t.image, file, where, "image") && ctx.PngSize(t.image, w, h)) {
            t.imagewidth = w;
            t.imageheight = h;
        }
    }
    // A given count wins over the image. One out of range leaves tilecountKnown false, so the tile
    // ids are not measured against it.
    if (t.tilecount >= 0) {
        t.tilecountKnown = inRange(t.tilecount, 0, TiledLimits::kMaxTilesetTiles, "tile count");
    } else if (t.imagewidth > 0 && t.imageheight > 0 && sizesOk) {
        // Older files give only the image (or not even its size): the grid it holds is the
        // tileset.
        int cols = FitTiles(t.imagewidth, t.tilewidth, t.margin, t.spacing);
        int rows = FitTiles(t.imageheight, t.tileheight, t.margin, t.spacing);
        // The product is taken in 64 bits because two int factors can overflow int. An image of
        // 128 x 96 with 32 pixel tiles and no margin or spacing gives 4 * 3 = 12.
        std::int64_t count = std::int64_t(cols) * rows;
        if (count > TiledLimits::kMaxTilesetTiles) {
            ctx.Error(file, where,
                      "the image holds more than " + std::to_string(TiledLimits::kMaxTilesetTiles) +
                          " tiles");
            count = 0;
        }
        t.tilecount = int(count);
        if (t.columns == 0) t.columns = cols;
        t.tilecountKnown = true;
    } else {
        // The flag tells this zero apart from a tileset that really holds no tiles.
        t.tilecount = 0;
        t.tilecountKnown = false;
    }
    // Ids at or above kMaxTilesetTiles were reported in the first loop, so they are passed over
    // here.
    if (t.tilecountKnown)
        for (const TiledTile& tile : t.tiles)
            if (tile.id >= t.tilecount && tile.id < TiledLimits::kMaxTilesetTiles)
                ctx.Error(file, where,
                          "tile " + std::to_string(tile.id) + " is outside the tileset's " +
                              std::to_string(t.tilecount) + " tiles");
}

bool InstantiateTemplate(const TiledTemplate& tpl, TiledObject& out, TiledReadContext& ctx,
                         const std::string& file, const std::string& where) {
    // Copies the whole template object, replacing whatever `out` held; the caller lays the
    // instance's own attributes over it afterwards.
    out = tpl.object;
    out.templateFile = tpl.file;
    if (out.shape != TiledShape::Tile) return true;
    if (tpl.tilesetSource.empty()) {
        ctx.Error(tpl.file, "", "the template's tile object has no external tileset");
        return false;
    }
    // Matches by resolved path, so the map's tilesets must be read before its objects. If two
    // entries share the path, the later one wins.
    const TiledTileset* tileset = nullptr;
    if (ctx.map)
        for (const TiledTileset& t : ctx.map->tilesets)
            if (t.source == tpl.tilesetSource) tileset = &t;
    if (!tileset) {
        ctx.Error(file, where,
                  "template " + Quoted(tpl.file) + " uses the tileset " +
                      Quoted(tpl.tilesetSource) + ", which the map does not include");
        return false;
    }
    std::uint32_t gid = out.tile.gid;
    // Checked before the unsigned subtraction below, which would wrap for a gid under the first
    // gid.
    if (tpl.tilesetFirstgid <= 0 || gid < std::uint32_t(tpl.tilesetFirstgid)) {
        ctx.Error(tpl.file, "",
                  "gid " + std::to_string(gid) + " lies before its tileset's first gid " +
                      std::to_string(tpl.tilesetFirstgid));
        return false;
    }
    // With a template first gid of 1, gid 5 and a map tileset starting at 101, the result is 5 - 1
    // + 101 = 105. The sum is 64-bit so that it can be compared with the limit before narrowing.
    std::uint64_t moved =
        std::uint64_t(gid - std::uint32_t(tpl.tilesetFirstgid)) + std::uint64_t(tileset->firstgid);
    if (moved > TiledLimits::kMaxGid) {
        ctx.Error(tpl.file, "", "gid " + std::to_string(gid) + " is out of range");
        return false;
    }
    out.tile.gid = std::uint32_t(moved);
    return true;
}

}  // namespace engine::tiled_detail
