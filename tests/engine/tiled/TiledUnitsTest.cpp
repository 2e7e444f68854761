// Pixels to world units, tile object anchors, rotation, and gid lookups on small maps.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tiled/TiledLoader.h"
#include "tests/engine/tiled/TiledTestFiles.h"

using namespace engine;

namespace {

// A 10 x 5 map of 32 x 16 px tiles (deliberately not square) with the given body.
TiledMap Load(const std::string& body, const std::string& tilesets = "") {
    // Tilesets are placed before the body, so objects in the body can refer to their gids.
    std::string text =
        R"(<map orientation="orthogonal" width="10" height="5" tilewidth="32" tileheight="16">)" +
        tilesets + body + "</map>";
    TiledLoadResult result = ParseTmx(text, "units.tmx");
    EXPECT_TRUE(result.Ok()) << result.ErrorText();
    // ASSERT macros work only in functions returning void, so a failed load is recorded and an
    // empty map returned. Callers check the layer or tileset count before indexing for this
    // reason.
    return result.map.value_or(TiledMap{});
}

// The tiles are 32 px high on a grid of 16 px rows, so a tile object measures 1 x 2 units and
// mixing up the two axes shows. ALIGN is a placeholder, not a valid alignment.
const std::string kTileset =
    R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4" columns="2"
        objectalignment="ALIGN"><image source="t.png" width="64" height="64"/></tileset>)";

// Works on a copy, so the shared text keeps its placeholder for the next call; 5 is the length of
// "ALIGN".
std::string Aligned(const std::string& alignment) {
    std::string t = kTileset;
    t.replace(t.find("ALIGN"), 5, alignment);
    return t;
}

// A tolerance is used where rotation or anchor arithmetic may round; exact comparison serves for
// plain scaling.
void ExpectNear(TiledVec2 got, TiledVec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-9) << "y";
}

TEST(TiledUnits, PixelsBecomeTilesWithYUpFromTheBottomLeft) {
    TiledMap map = Load("");
    EXPECT_EQ(map.PixelToWorld(0, 0), (TiledVec2{0, 5}));      // top-left corner
    EXPECT_EQ(map.PixelToWorld(320, 80), (TiledVec2{10, 0}));  // bottom-right corner
    // x is 48 / 32 = 1.5, and y is counted from the bottom of the five rows: 5 - 24 / 16 = 3.5.
    EXPECT_EQ(map.PixelToWorld(48, 24), (TiledVec2{1.5, 3.5}));
    // A delta is scaled and its y is flipped, but the map height is not added.
    EXPECT_EQ(map.PixelDeltaToWorld(32, 16), (TiledVec2{1, -1}));
    // A cell is given by its bottom-left corner, so row 0 of five rows starts at y = 5 - 0 - 1 =
    // 4.
    EXPECT_EQ(map.CellToWorld(0, 0), (TiledVec2{0, 4}));  // top row spans y 4..5
    EXPECT_EQ(map.CellToWorld(9, 4), (TiledVec2{9, 0}));
}

TEST(TiledUnits, TileObjectAnchorFollowsTheTilesetAlignment) {
    // The centre is the anchor plus or minus half the size, 0.5 x 1 units. With "bottomleft" the
    // tile extends right and up, giving (2.5, 3); with "topright" it extends left and down, giving
    // (1.5, 1). On this orthogonal map "unspecified" means bottom-left.
    struct Case {
        const char* alignment;
        TiledVec2 center;  // of a 32 x 32 px tile object at (64, 48) px = (2, 2) units
    };
    for (const Case& c :
         {Case{"unspecified", {2.5, 3}}, Case{"bottomleft", {2.5, 3}}, Case{"topleft", {2.5, 1}},
          Case{"center", {2, 2}}, Case{"bottom", {2, 3}}, Case{"topright", {1.5, 1}}}) {
        // The object has no width or height of its own, so its size must come from the tile.
        TiledMap map =
            Load(R"(<objectgroup name="o"><object id="1" gid="1" x="64" y="48"/></objectgroup>)",
                 Aligned(c.alignment));
        ASSERT_EQ(map.layers.size(), 1u) << c.alignment;
        ASSERT_EQ(map.layers[0].objects.size(), 1u) << c.alignment;
        const TiledObject& o = map.layers[0].objects[0];
        // The position is the anchor itself, the same for every alignment; only the centre moves.
        EXPECT_EQ(map.ObjectPosition(o), (TiledVec2{2, 2})) << c.alignment;
        ExpectNear(map.ObjectCenter(o), c.center);
        EXPECT_EQ(map.ObjectSize(o), (TiledVec2{1, 2})) << c.alignment;  // 32 x 32 px
    }
}

TEST(TiledUnits, UnknownAlignmentIsRefused) {
    // Parsed directly, because Load would record the expected failure as a test failure.
    TiledLoadResult r = ParseTmx(
        R"(<map orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16">)" +
            Aligned("middle") + "</map>",
        "units.tmx");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].Format(),
              "units.tmx: tileset \"t\": unknown object alignment \"middle\"");
}

TEST(TiledUnits, RotationTurnsAboutTheAnchorClockwiseInTiled) {
    // A 32 x 32 px tile object anchored bottom-left at (64, 48), turned 90 degrees clockwise
    // on screen: it now hangs right and down from the anchor (x 64..96, y 48..80 px).
    TiledMap map = Load(R"(<objectgroup name="o">
        <object id="1" gid="1" x="64" y="48" rotation="90"/>
        <object id="2" x="0" y="0" rotation="90"><polyline points="0,0 32,0"/></object>
        <object id="3" x="0" y="80" width="64" height="16" rotation="-90"/>
      </objectgroup>)",
                        Aligned("unspecified"));
    ASSERT_EQ(map.layers.size(), 1u);
    // FindObject returns a pointer, dereferenced here without a check, so the ids must match those
    // in the text above.
    const TiledObject& tile = *map.FindObject(1);
    // Tiled counts clockwise as positive with y down, the world counts counterclockwise with y up,
    // so the sign changes.
    EXPECT_DOUBLE_EQ(TiledMap::WorldRotation(tile), -90);
    // The turn has to happen in pixels, before scaling. The centre starts 16 px right and 16 px
    // above the anchor and turns to 16 right and 16 below, which is (80, 64). Turning the scaled
    // offset (0.5, 1) instead would give (3, 1.5), since the grid is not square.
    ExpectNear(map.ObjectCenter(tile), {2.5, 1});  // (80, 64) px
    // A polyline turned 90 degrees clockwise points down the screen.
    std::vector<TiledVec2> line = map.WorldPoints(*map.FindObject(2));
    ASSERT_EQ(line.size(), 2u);
    ExpectNear(line[0], {0, 5});
    ExpectNear(line[1], {0, 3});  // 32 px down = 2 rows of 16 px
    // A rectangle turned 90 degrees counterclockwise from the bottom-left corner stands up.
    ExpectNear(map.ObjectCenter(*map.FindObject(3)), {0.25, 2});  // (8, 48) px
}

TEST(TiledUnits, LayerOffsetsMoveObjects) {
    TiledMap map = Load(R"(<group name="g" offsetx="32" offsety="16">
        <objectgroup name="o" offsetx="32" offsety="-32"><object id="1" x="0" y="0"><point/></object></objectgroup>
      </group>)");
    // Groups are flattened into the same list as their children: the group is entry 0 and the
    // object layer inside it entry 1.
    ASSERT_EQ(map.layers.size(), 2u);
    // Offsets of the group and the layer add up to (64, -16) px, which is 2 tiles right and 1 row
    // up.
    EXPECT_EQ(map.LayerOffset(map.layers[1]), (TiledVec2{2, 1}));
    // The object sits at the map's top-left corner, (0, 5), and is moved by (2, 1), so it may end
    // up above the map.
    EXPECT_EQ(map.ObjectPosition(*map.FindObject(1)), (TiledVec2{2, 6}));
}

TEST(TiledUnits, ImageLayersKeepTheirImageResolvedAgainstTheMap) {
    TiledLoadResult tmx =
        ParseTmx(R"(<map orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8">
        <imagelayer id="1" name="sky" offsetx="4"><image source="../art/sky.png" width="64" height="64"/></imagelayer></map>)",
                 "levels/a.tmx");
    TiledLoadResult tmj = ParseTmj(
        R"({"orientation": "orthogonal", "width": 2, "height": 2, "tilewidth": 8, "tileheight": 8,
        "layers": [{"id": 1, "name": "sky", "type": "imagelayer", "image": "../art/sky.png", "offsetx": 4}]})",
        "levels/a.tmj");
    // The same image layer in XML and JSON must give the same result, so both go through one set
    // of checks.
    for (const TiledLoadResult* r : {&tmx, &tmj}) {
        ASSERT_TRUE(r->Ok()) << r->ErrorText();
        ASSERT_EQ(r->map->layers.size(), 1u);
        EXPECT_EQ(r->map->layers[0].kind, TiledLayerKind::Image);
        // "../art/sky.png" is resolved against the map's directory, levels, and normalised,
        // leaving no "levels/..".
        EXPECT_EQ(r->map->layers[0].image, "art/sky.png");
        // 4 px on a grid of 8 px tiles is half a unit.
        EXPECT_EQ(r->map->LayerOffset(r->map->layers[0]), (TiledVec2{0.5, 0}));
    }
}

TEST(TiledGids, LookupByRangeWithFlagsStripped) {
    TiledMap map = Load(
        "",
        R"(<tileset firstgid="1" name="a" tilewidth="32" tileheight="16" tilecount="3" columns="3"><image source="a.png" width="96" height="16"/></tileset>
        <tileset firstgid="10" name="b" tilewidth="32" tileheight="16" tilecount="2" columns="2"><image source="b.png" width="64" height="16"/><tile id="1" class="Coin"/></tileset>)");
    // The tile counts give the ranges 1 to 3 and 10 to 11, so the lookups that follow test both
    // ends and the gap.
    ASSERT_EQ(map.tilesets.size(), 2u);
    EXPECT_EQ(map.TilesetForGid(3)->name, "a");
    EXPECT_EQ(map.TilesetForGid(4), nullptr);  // between the two tilesets
    EXPECT_EQ(map.TilesetForGid(9), nullptr);
    EXPECT_EQ(map.TilesetForGid(10)->name, "b");
    // With the flip bits left on, the value would lie far above either range.
    EXPECT_EQ(map.TilesetForGid(11 | TiledGidFlags::kFlipH | TiledGidFlags::kFlipD)->name, "b");
    EXPECT_EQ(map.TilesetForGid(12), nullptr);
    // Tile data is keyed by the id within the tileset: 11 - 10 = 1, the tile given a class.
    EXPECT_EQ(map.TileForGid(11)->type, "Coin");
    EXPECT_EQ(map.TileForGid(10), nullptr);  // a tile without data of its own
    // 0xE sets the top three bits, one for each flip flag, and the remaining 0x0B is gid 11.
    EXPECT_EQ(TiledCell::FromRaw(0xE000000Bu), (TiledCell{11, true, true, true}));
    EXPECT_EQ(TiledCell::FromRaw(0x1000000Bu).gid, 11u);  // the hexagonal bit is dropped too
}

TEST(TiledGids, TilesetOfUnknownSizeCoversGidsUpToTheNext) {
    // No tile count and no image size, and no file loader to read the image: the first tileset
    // reaches up to the second, the last one to the highest gid.
    TiledMap map = Load(
        "",
        R"(<tileset firstgid="1" name="a" tilewidth="32" tileheight="16"><image source="a.png"/></tileset>
        <tileset firstgid="50" name="b" tilewidth="32" tileheight="16"><image source="b.png"/></tileset>)");
    ASSERT_EQ(map.tilesets.size(), 2u);
    // The flag tells a range that was only assumed from one backed by a real tile count.
    EXPECT_FALSE(map.tilesets[0].tilecountKnown);
    // One below the next tileset's first gid: 50 - 1 = 49.
    EXPECT_EQ(map.tilesets[0].lastgid, 49u);
    EXPECT_EQ(map.TilesetForGid(49)->name, "a");
    EXPECT_EQ(map.TilesetForGid(50)->name, "b");
    EXPECT_EQ(map.tilesets[1].lastgid, TiledLimits::kMaxGid);
}

TEST(TiledProperties, ColoursAndOlderJsonProperties) {
    // In this older layout the properties are a plain object and their types stand in a second one
    // under the same names. The value of "hp" is a string on purpose: the declared type decides,
    // not the JSON type.
    std::string text = R"({"orientation": "orthogonal", "width": 2, "height": 2, "tilewidth": 8,
        "tileheight": 8, "properties": {"hp": "4", "speed": 1.5, "on": true, "tint": "#00ff00", "name": "x"},
        "propertytypes": {"hp": "int", "speed": "float", "on": "bool", "tint": "color", "name": "string"},
        "layers": []})";
    TiledLoadResult r = ParseTmj(text, "old.json");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    const TiledProperties& p = r.map->properties;
    EXPECT_EQ(FindTiledProperty(p, "hp")->type, TiledPropertyType::Int);
    EXPECT_EQ(FindTiledProperty(p, "hp")->intValue, 4);
    EXPECT_DOUBLE_EQ(FindTiledProperty(p, "speed")->floatValue, 1.5);
    EXPECT_TRUE(FindTiledProperty(p, "on")->boolValue);
    // #RRGGBB is opaque.
    EXPECT_EQ(FindTiledProperty(p, "tint")->color, (TiledColor{0, 255, 0, 255}));
    EXPECT_EQ(FindTiledProperty(p, "name")->text, "x");
    // An absent name gives null, so the chained lookups above depend on each property having been
    // loaded.
    EXPECT_EQ(FindTiledProperty(p, "missing"), nullptr);
}

TEST(TiledTemplates, JsonTemplateAndInstanceOverrides) {
    // References are relative to the file that holds them, so the template's "items.tsj" and the
    // map's both resolve to lv/items.tsj. That shared path is what lets a gid from the template be
    // matched to the map's own tileset.
    tiled_test::MemoryFiles files({
        {"lv/coin.tj", R"({"type": "template", "tileset": {"firstgid": 1, "source": "items.tsj"},
            "object": {"name": "coin", "type": "Coin", "gid": 2, "width": 16, "height": 16,
                       "properties": [{"name": "value", "type": "int", "value": 1},
                                      {"name": "sound", "type": "string", "value": "ding"}]}})"},
        {"lv/items.tsj", R"({"name": "items", "tilewidth": 16, "tileheight": 16, "tilecount": 4,
            "columns": 4, "image": "items.png", "imagewidth": 64, "imageheight": 16})"},
    });
    std::string text = R"({"orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 16,
        "tileheight": 16, "tilesets": [{"firstgid": 5, "source": "items.tsj"}],
        "layers": [{"type": "objectgroup", "name": "1", "objects": [
          {"id": 1, "template": "coin.tj", "x": 16, "y": 32},
          {"id": 2, "template": "coin.tj", "x": 32, "y": 32, "name": "big",
           "properties": [{"name": "value", "type": "int", "value": 5}]}]}]})";
    TiledLoadResult r = ParseTmj(text, "lv/level.tmj", files.Loader());
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    const TiledObject& a = *r.map->FindObject(1);
    const TiledObject& b = *r.map->FindObject(2);
    EXPECT_EQ(a.name, "coin");
    EXPECT_EQ(a.type, "Coin");
    EXPECT_EQ(a.tile.gid, 6u);  // template gid 2 of items (first gid 1) is 6 in the map
    // The position comes from the instance; the template has none.
    EXPECT_EQ(a.x, 16);
    EXPECT_EQ(FindTiledProperty(a.properties, "value")->intValue, 1);
    EXPECT_EQ(b.name, "big");
    // Properties merge by name: the instance replaces "value", while "sound", which it does not
    // mention, stays as the template has it.
    EXPECT_EQ(FindTiledProperty(b.properties, "value")->intValue, 5);
    EXPECT_EQ(FindTiledProperty(b.properties, "sound")->text, "ding");
    // Two objects use the template but it is asked for once, so later instances reuse the first
    // read.
    EXPECT_EQ(std::count(files.requested.begin(), files.requested.end(), "lv/coin.tj"), 1);
}

}  // namespace
