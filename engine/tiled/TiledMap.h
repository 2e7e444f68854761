#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A level authored in the Tiled map editor, as plain data: what the TMX or JSON file says, checked
// and normalised (gids without flag bits, paths resolved, tile objects sized). Nothing here knows
// about game objects; the level builder turns this model into them.
//
// Units: Tiled writes pixels with y pointing down. The conversion helpers give world units where
// one map tile is one unit, y points up and the map's bottom-left corner is the origin.

namespace engine {

// One problem found in a map or in a tileset or template file it uses.
struct TiledError {
    std::string file;     // the file the fault is in
    std::string where;    // `layer "GroundMap"`, `object 12`, `tileset "Desert"`; empty: the file
    std::string message;  // what is wrong

    // "file: where: message", or "file: message" when `where` is empty.
    std::string Format() const;
};

// Bounds every loaded map keeps; input beyond them is refused with an error.
struct TiledLimits {
    static constexpr int kMaxMapSide = 4096;                  // tiles per side
    static constexpr std::int64_t kMaxCells = 1000000;        // width * height
    static constexpr std::int64_t kMaxTotalCells = 16000000;  // over all tile layers
    static constexpr int kMaxTileSize = 4096;                 // pixels per tile side
    static constexpr int kMaxTilesetTiles = 1 << 20;      // tiles (or highest tile id) per tileset
    static constexpr std::uint32_t kMaxGid = 0x0FFFFFFF;  // gids live below the flag bits
    static constexpr int kMaxLayers = 1000;
    static constexpr int kMaxGroupDepth = 32;
    static constexpr int kMaxObjects = 100000;
    static constexpr int kMaxShapePoints = 10000;  // points of one polygon or polyline
    static constexpr std::int64_t kMaxTotalPoints = 1000000;
    static constexpr int kMaxProperties = 10000;   // per element
    static constexpr int kMaxPropertyDepth = 16;   // class properties inside class properties
    static constexpr int kMaxExternalFiles = 256;  // tilesets and templates per map
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr int kMaxErrors = 100;             // collected before the reader gives up
    static constexpr double kMaxWorldExtent = 100000;  // |coordinate| and size, world units
    static constexpr double kMinPointSpacing = 0.005;  // consecutive shape points, world units
    static constexpr double kMinPolygonArea = 1e-4;    // square world units
};

struct TiledColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const TiledColor&) const = default;
};

enum class TiledPropertyType { String, Int, Float, Bool, Color, File, Object, Class };

// A custom property. `type` says which value field holds it.
struct TiledProperty {
    std::string name;
    TiledPropertyType type = TiledPropertyType::String;
    std::string propertyType;  // the custom type's name (class and enum properties), else empty
    // String: the text. File: the path resolved against the folder of the file that holds the
    // property (empty stays empty). Class: the members as a JSON object ("{}" when none are set).
    std::string text;
    int intValue = 0;        // Int; Object: the referenced object's id, 0 for none
    double floatValue = 0;   // Float; also set for Int
    bool boolValue = false;  // Bool
    TiledColor color;        // Color; an unset colour is all zero
};

using TiledProperties = std::vector<TiledProperty>;

// The property called `name`, or null.
const TiledProperty* FindTiledProperty(const TiledProperties& properties, std::string_view name);

// Per-tile data of a tileset: only tiles with a class, properties or an image of their own.
struct TiledTile {
    int id = 0;        // local id within the tileset
    std::string type;  // the tile's class (Tiled's "class", or the older "type")
    TiledProperties properties;
    std::string image;  // image-collection tiles: path resolved against the tileset's folder
    int imagewidth = 0, imageheight = 0;
    int x = 0, y = 0, width = 0, height = 0;  // part of the image used; width 0: the whole image
};

struct TiledTileset {
    int firstgid = 0;
    std::string name;
    std::string className;
    std::string source;  // the external .tsx/.tsj file (resolved), empty when embedded in the map
    std::string file;    // the file its data was read from (the source or the map)
    int tilewidth = 0, tileheight = 0;
    int spacing = 0, margin = 0;
    int columns = 0;
    // Number of tiles; without a count in the file, the tiles the image holds (its size read
    // from the PNG header when the file gives none). When neither is known it is unknown
    // (tilecountKnown false) and the tileset covers the gids up to the next tileset's first gid.
    int tilecount = 0;
    bool tilecountKnown = true;
    std::string image;  // resolved against the tileset's folder; empty for image collections
    int imagewidth = 0, imageheight = 0;
    bool collection = false;  // image collection: every tile has its own image, ids may have gaps
    int tileoffsetx = 0, tileoffsety = 0;         // pixels, y down, as Tiled draws
    std::string objectalignment = "unspecified";  // anchor of tile objects using this tileset
    TiledProperties properties;
    std::vector<TiledTile> tiles;  // ascending id
    std::uint32_t lastgid = 0;     // highest gid this tileset covers (computed at load)

    // The tile's own data, or null when it has none.
    const TiledTile* FindTile(int localId) const;
    // True when the local id names a tile of this tileset.
    bool HasTile(int localId) const;
};

// Flag bits Tiled stores in the top of a gid.
struct TiledGidFlags {
    static constexpr std::uint32_t kFlipH = 0x80000000u;
    static constexpr std::uint32_t kFlipV = 0x40000000u;
    static constexpr std::uint32_t kFlipD = 0x20000000u;      // anti-diagonal (x and y swapped)
    static constexpr std::uint32_t kRotate120 = 0x10000000u;  // hexagonal maps only; ignored
    static constexpr std::uint32_t kAll = kFlipH | kFlipV | kFlipD | kRotate120;
};

struct TiledCell {
    std::uint32_t gid = 0;  // without flag bits; 0 is an empty cell
    bool flipH = false, flipV = false, flipD = false;

    // Splits a gid as stored in the file into the gid and its flags.
    static TiledCell FromRaw(std::uint32_t raw);
    bool operator==(const TiledCell&) const = default;
};

enum class TiledShape { Rectangle, Ellipse, Point, Polygon, Polyline, Text, Tile };

struct TiledPoint {
    double x = 0, y = 0;
    bool operator==(const TiledPoint&) const = default;
};

struct TiledObject {
    int id = 0;  // unique in the map; 0 only in old files that wrote no ids
    std::string name;
    std::string type;  // class ("class" in Tiled 1.9 and later, "type" before)
    // Pixels, y down. The anchor is the top-left corner, for tile objects the tileset's object
    // alignment (bottom-left unless set). Rotation: degrees clockwise about the anchor.
    double x = 0, y = 0, width = 0, height = 0, rotation = 0;
    bool visible = true;
    TiledShape shape = TiledShape::Rectangle;
    TiledCell tile;                  // Tile objects: gid and flips
    std::vector<TiledPoint> points;  // Polygon, Polyline: pixels relative to (x, y)
    std::string text;                // Text objects
    TiledProperties properties;      // a template's properties merged under the object's own
    std::string templateFile;        // resolved template path when the object is an instance
    int layer = -1;                  // index of its layer in TiledMap::layers
};

enum class TiledLayerKind { Tile, Object, Image, Group };

struct TiledLayer {
    TiledLayerKind kind = TiledLayerKind::Tile;
    int id = 0;
    std::string name;
    std::string path;  // names of the enclosing groups and its own, joined by '/'
    std::string className;
    int parent = -1;  // index of the enclosing group in TiledMap::layers, -1 at the top
    int depth = 0;    // number of enclosing groups
    // As written for this layer alone; offsets in pixels.
    bool visible = true;
    double opacity = 1;
    double offsetx = 0, offsety = 0;
    // With the enclosing groups applied (visible only when every group is, opacities
    // multiplied, offsets added).
    bool totalVisible = true;
    double totalOpacity = 1;
    double totalOffsetX = 0, totalOffsetY = 0;
    TiledProperties properties;

    // Tile layers: width * height cells, row by row, the top row first.
    int width = 0, height = 0;
    std::vector<TiledCell> cells;
    // Object layers.
    std::vector<TiledObject> objects;
    // Image layers: path resolved against the map's folder.
    std::string image;

    // The cell at column `col`, row `row` (row 0 at the top), as the file orders them.
    const TiledCell& At(int col, int row) const { return cells[std::size_t(row) * width + col]; }
};

struct TiledVec2 {
    double x = 0, y = 0;
    bool operator==(const TiledVec2&) const = default;
};

struct TiledMap {
    std::string file;                        // the path the map was read from
    std::string orientation = "orthogonal";  // the only one a loaded map has
    int width = 0, height = 0;               // tiles
    int tilewidth = 0, tileheight = 0;       // pixels
    bool infinite = false;                   // always false in a loaded map
    std::string className;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;  // ascending firstgid, ranges disjoint
    std::vector<TiledLayer> layers;      // file order; a group comes before its children

    // --- Lookups.

    // The tileset that holds `gid` (flag bits allowed), or null for 0 and unknown gids.
    const TiledTileset* TilesetForGid(std::uint32_t gid) const;
    // The per-tile data of `gid`, or null when the tile has none.
    const TiledTile* TileForGid(std::uint32_t gid) const;
    // The first layer whose path ("Group/GroundMap") or, failing that, name matches; or null.
    const TiledLayer* FindLayer(std::string_view pathOrName) const;
    // The object with this id, or null (ids of 0 are never found).
    const TiledObject* FindObject(int id) const;
    // The object `id` refers to from `from`'s property `property`; when it does not exist, adds
    // the error "object 3: property "target" refers to object 99, which does not exist".
    const TiledObject* ResolveReference(const TiledObject& from, std::string_view property, int id,
                                        std::vector<TiledError>& errors) const;
    // The object's class, or for a tile object without one, its tile's class.
    std::string ObjectClass(const TiledObject& object) const;
    // Rebuilds the id index FindObject uses; the loader calls it. Call again after editing.
    void IndexObjects();

    // --- Pixels to world units (one tile = one unit, y up, bottom-left of the map at 0, 0).

    TiledVec2 PixelToWorld(double px, double py) const;
    // A pixel offset (y down) as a world offset.
    TiledVec2 PixelDeltaToWorld(double dx, double dy) const;
    // Bottom-left corner of cell (col, row), row 0 being the top row; the cell spans one unit
    // right and up from there. The layer's own offset is not applied (see LayerOffset).
    TiledVec2 CellToWorld(int col, int row) const;
    // The layer's total offset (its groups' included) as a world offset.
    TiledVec2 LayerOffset(const TiledLayer& layer) const;
    // World position of the object's anchor (x, y), its layer's offset applied.
    TiledVec2 ObjectPosition(const TiledObject& object) const;
    // World centre of the object's box, rotation applied. Tile objects extend from their anchor
    // as their tileset's object alignment says (up and right for the default bottom-left).
    // Points, polygons and polylines give their anchor.
    TiledVec2 ObjectCenter(const TiledObject& object) const;
    // Width and height in world units.
    TiledVec2 ObjectSize(const TiledObject& object) const;
    // Rotation in degrees counterclockwise (y up): Tiled's clockwise angle negated.
    static double WorldRotation(const TiledObject& object) { return -object.rotation; }
    // Polygon or polyline points in world units relative to the anchor, y up, not rotated: put
    // them on an object at ObjectPosition turned by WorldRotation (exact for square tiles).
    std::vector<TiledVec2> LocalPoints(const TiledObject& object) const;
    // Polygon or polyline points as absolute world positions, rotation applied (waypoints).
    std::vector<TiledVec2> WorldPoints(const TiledObject& object) const;

    struct ObjectIndexEntry {
        int id;
        int layer;
        int index;
    };
    std::vector<ObjectIndexEntry> objectIndex;  // ascending id; see IndexObjects
};

// `object 12`, or for objects without an id `object "name"` / `object #3 of layer "Test"`.
std::string TiledObjectWhere(const TiledObject& object, const TiledLayer* layer, int index);
// `layer "GroundMap"` (the layer's path inside groups).
std::string TiledLayerWhere(const TiledLayer& layer);

}  // namespace engine
