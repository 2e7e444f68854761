// A small level written by hand in both formats (tests/engine/tiled/data/levels): every layer
// encoding, flip flags, groups, class and type, each property type, references, a "ball" point,
// a polyline; the TMX and the JSON file must give the same model.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/tiled/TiledLoader.h"
#include "tests/engine/tiled/TiledTestFiles.h"

using namespace engine;
using tiled_test::DataDir;

namespace {

// Loads one hand-written level from its TMX and its JSON file and checks the resulting model. The
// fixture loads the file named by its parameter before each test, and its helpers look up layers,
// objects and properties in that map, so each parameterised test states its values once and runs
// for both formats. A final test loads both files and compares the two models field by field,
// which also covers values the other tests do not mention. Paths from the loader are compared with
// full paths under the data directory, written with forward slashes by this helper.
std::string Data(const std::string& relative) {
    return (DataDir() / relative).generic_string();
}

// The parameter is the bare file name inside the "levels" directory.
class TiledFixture : public ::testing::TestWithParam<const char*> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a default,
    // empty map.
    void SetUp() override {
        LogCapture capture;
        TiledLoadResult result = LoadTiledMap(DataDir() / "levels" / GetParam());
        ASSERT_TRUE(result.Ok()) << result.ErrorText();
        // Moves the map out of the local result. The assertion above must come first, since there
        // is no map to take after a failed load.
        map = std::move(*result.map);
    }

    // Returns a reference, so a failed lookup needs something to refer to: it records the failure
    // and hands back an empty static layer, and the test goes on without touching a null pointer.
    // FindLayer accepts a bare name as well as a path, as "SkillMap" and "Level/SkillMap" show.
    const TiledLayer& Layer(const std::string& path) {
        const TiledLayer* layer = map.FindLayer(path);
        EXPECT_NE(layer, nullptr) << path;
        static TiledLayer none;
        return layer ? *layer : none;
    }
    // Looks up by id across all layers, with the same empty stand-by object on failure.
    const TiledObject& Object(int id) {
        const TiledObject* object = map.FindObject(id);
        EXPECT_NE(object, nullptr) << id;
        static TiledObject none;
        return object ? *object : none;
    }
    // The returned reference points into `object`, or to the static empty property when the name
    // is not found.
    const TiledProperty& Prop(const TiledObject& object, const char* name) {
        const TiledProperty* p = FindTiledProperty(object.properties, name);
        EXPECT_NE(p, nullptr) << name;
        static TiledProperty none;
        return p ? *p : none;
    }

    // Owns what the helpers return references to, so those stay valid for the length of a test as
    // long as it does not change the map.
    TiledMap map;
};

// Keeps only the gids and drops the flip flags, so a whole layer can be compared as one list;
// flips are checked cell by cell.
std::vector<std::uint32_t> Gids(const TiledLayer& layer) {
    std::vector<std::uint32_t> out;
    for (const TiledCell& c : layer.cells) out.push_back(c.gid);
    return out;
}

TEST_P(TiledFixture, HeaderAndTilesets) {
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 3);
    EXPECT_EQ(map.tilewidth, 16);
    EXPECT_EQ(FindTiledProperty(map.properties, "music")->text, "level1");
    // Fatal, because both entries are indexed below.
    ASSERT_EQ(map.tilesets.size(), 2u);

    const TiledTileset& ground = map.tilesets[0];
    EXPECT_EQ(ground.name, "ground");
    EXPECT_EQ(ground.firstgid, 1);
    // The last gid is inclusive: eight tiles starting at gid 1 end at 8, and the next tileset
    // starts at 9.
    EXPECT_EQ(ground.lastgid, 8u);
    // "../tilesets/ground.tsx" from levels/, and its image beside it.
    EXPECT_EQ(ground.source.substr(0, ground.source.size() - 4), Data("tilesets/ground"));
    EXPECT_EQ(ground.image, Data("tilesets/ground.png"));
    EXPECT_EQ(ground.FindTile(1)->type, "Spike");  // the older "type"
    EXPECT_EQ(FindTiledProperty(ground.FindTile(1)->properties, "damage")->intValue, 2);
    EXPECT_EQ(ground.FindTile(2)->type, "Ice");  // the newer "class"
    // Tile id 0 is within the tileset but has no entry, so a null result does not mean the id is
    // out of range.
    EXPECT_EQ(ground.FindTile(0), nullptr);

    const TiledTileset& props = map.tilesets[1];
    EXPECT_TRUE(props.collection);
    EXPECT_EQ(props.firstgid, 9);
    // Local ids count from the first gid, so the last one here is 14 - 9 = 5, the crate checked
    // next.
    EXPECT_EQ(props.lastgid, 14u);
    EXPECT_EQ(props.FindTile(5)->image, Data("art/crate.png"));

    EXPECT_EQ(map.TilesetForGid(8), &map.tilesets[0]);
    EXPECT_EQ(map.TilesetForGid(9), &map.tilesets[1]);
    // Flip flags share the number with the gid and must be masked off before the ranges are
    // searched; otherwise the value would lie far above 14.
    EXPECT_EQ(map.TilesetForGid(14 | TiledGidFlags::kFlipH), &map.tilesets[1]);
    EXPECT_EQ(map.TilesetForGid(10), nullptr);  // a gap in the collection
    // One past the last gid, so the upper end of the range is tested from both sides together with
    // gid 14. Gid 0 below means an empty cell and belongs to no tileset.
    EXPECT_EQ(map.TilesetForGid(15), nullptr);
    EXPECT_EQ(map.TilesetForGid(0), nullptr);
    EXPECT_EQ(map.TileForGid(14)->type, "Crate");
}

TEST_P(TiledFixture, TileLayersInEveryEncodingWithFlips) {
    std::vector<std::string> paths;
    for (const TiledLayer& l : map.layers) paths.push_back(l.path);
    // Layers are kept in one flat list in file order, with a group before its children. The order
    // matters beyond this check, because a layer's parent is stored as an index into the list.
    EXPECT_EQ(paths, (std::vector<std::string>{"GroundMap", "Level", "Level/SkillMap",
                                               "Level/Water", "Level/Water/WaterMap", "Decor", "1",
                                               "2", "Extras", "Extras/3"}));

    const TiledLayer& ground = Layer("GroundMap");  // CSV
    // Twelve gids for 4 x 3 cells, row by row, without the flip bits that four of them carry in
    // the file.
    EXPECT_EQ(Gids(ground), (std::vector<std::uint32_t>{1, 2, 3, 4, 0, 0, 5, 6, 7, 8, 9, 14}));
    EXPECT_EQ(ground.At(1, 0), (TiledCell{2, true, false, false}));
    EXPECT_EQ(ground.At(2, 0), (TiledCell{3, false, true, false}));
    EXPECT_EQ(ground.At(3, 0), (TiledCell{4, false, false, true}));
    // Column 3 of row 1 is index 1 * 4 + 3 = 7, which holds gid 6 in the list above, here with all
    // three flags set at once.
    EXPECT_EQ(ground.At(3, 1), (TiledCell{6, true, true, true}));
    EXPECT_EQ(ground.At(0, 0), (TiledCell{1, false, false, false}));

    EXPECT_EQ(Gids(Layer("SkillMap")),  // base64
              (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}));
    // The four 6s at indexes 8 to 11 fill the bottom row.
    EXPECT_EQ(Gids(Layer("WaterMap")),  // base64 + zlib
              (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 6, 6, 6, 6}));
    const TiledLayer& decor = Layer("Decor");  // base64 + gzip
    EXPECT_EQ(decor.At(3, 0), (TiledCell{1, true, false, false}));
    EXPECT_FALSE(decor.visible);
    EXPECT_FALSE(decor.totalVisible);
}

TEST_P(TiledFixture, GroupsNestAndAddUp) {
    const TiledLayer& water = Layer("Level/Water/WaterMap");
    // Depth counts the enclosing groups, Level and Water, so a top-level layer would have 0.
    EXPECT_EQ(water.depth, 2);
    EXPECT_EQ(map.layers[water.parent].path, "Level/Water");
    EXPECT_EQ(map.layers[map.layers[water.parent].parent].path, "Level");
    EXPECT_DOUBLE_EQ(water.opacity, 1);
    // The layer's own opacity is 1, so the 0.5 comes from the groups around it. The offsets work
    // alike: the layer has none across, and the 16 px are inherited.
    EXPECT_DOUBLE_EQ(water.totalOpacity, 0.5);
    EXPECT_DOUBLE_EQ(water.offsetx, 0);
    EXPECT_DOUBLE_EQ(water.totalOffsetX, 16);
    EXPECT_DOUBLE_EQ(water.totalOffsetY, -8);
    // Converts pixels to units of 16 px and turns the y axis upwards: 16 / 16 = 1, and -(-8) / 16
    // = 0.5.
    EXPECT_EQ(map.LayerOffset(water), (TiledVec2{1, 0.5}));
    // Index 8 is "Extras" in the flat list; moving a layer in the fixture files changes this
    // number. A layer outside any group has -1.
    EXPECT_EQ(Layer("Extras/3").parent, 8);
    EXPECT_EQ(Layer("GroundMap").parent, -1);
}

TEST_P(TiledFixture, ObjectsClassTypeAndPlaceholders) {
    EXPECT_EQ(Layer("1").objects.size(), 3u);
    EXPECT_EQ(Layer("2").objects.size(), 3u);
    EXPECT_EQ(Layer("3").objects.size(), 1u);

    const TiledObject& ball = Object(1);
    EXPECT_EQ(ball.name, "ball");
    EXPECT_EQ(ball.shape, TiledShape::Point);
    EXPECT_EQ(map.ObjectPosition(ball), (TiledVec2{1.5, 0.5}));

    EXPECT_EQ(Object(2).type, "Target");             // written as "type"
    EXPECT_EQ(Object(3).type, "Mover");              // written as "class"
    // Goes through ObjectClass because the class comes from the tile with gid 14, not from the
    // object's own entry.
    EXPECT_EQ(map.ObjectClass(Object(5)), "Crate");  // a tile object takes its tile's class

    const TiledObject& mover = Object(3);
    EXPECT_EQ(mover.shape, TiledShape::Polyline);
    EXPECT_EQ(map.WorldPoints(mover), (std::vector<TiledVec2>{{0, 0}, {1, 0}, {1, 1}}));

    const TiledObject& wall = Object(4);
    EXPECT_EQ(wall.shape, TiledShape::Polygon);
    // World points are the local points plus the object's anchor. With the anchor at (0, 3), the
    // local (2, -2) checked next becomes (2, 1).
    EXPECT_EQ(map.WorldPoints(wall), (std::vector<TiledVec2>{{0, 3}, {2, 3}, {2, 1}}));
    EXPECT_EQ(map.LocalPoints(wall), (std::vector<TiledVec2>{{0, 0}, {2, 0}, {2, -2}}));

    const TiledObject& crate = Object(5);
    EXPECT_EQ(crate.shape, TiledShape::Tile);
    EXPECT_EQ(crate.tile, (TiledCell{14, true, false, false}));
    EXPECT_DOUBLE_EQ(crate.width, 32);  // the file gives no size: the tile image's
    EXPECT_DOUBLE_EQ(crate.height, 32);
    // Placed by its bottom-left corner at (32, 48) px: it spans x 2..4, y 0..2.
    EXPECT_EQ(map.ObjectPosition(crate), (TiledVec2{2, 0}));
    // A tile object extends right and up from its anchor, so 2 x 2 units from (2, 0) put the
    // centre at (3, 1).
    EXPECT_EQ(map.ObjectCenter(crate), (TiledVec2{3, 1}));

    EXPECT_EQ(Object(6).name, "wp1");
    const TiledObject& zone = Object(7);  // in a group offset by (16, -16) px
    EXPECT_EQ(zone.shape, TiledShape::Ellipse);
    EXPECT_EQ(map.ObjectPosition(zone), (TiledVec2{1, 3}));
    // Other shapes hang down from their top-left corner, so from (1, 3) the centre of this 1 x 1
    // ellipse lies to the right and below.
    EXPECT_EQ(map.ObjectCenter(zone), (TiledVec2{1.5, 2.5}));
}

TEST_P(TiledFixture, RotatedObjectTurnsAboutItsAnchor) {
    const TiledObject& target = Object(2);
    EXPECT_DOUBLE_EQ(target.rotation, 90);
    // The sign changes because the world's y axis points up while Tiled's points down.
    EXPECT_DOUBLE_EQ(TiledMap::WorldRotation(target), -90);  // clockwise in Tiled
    // Before turning, the centre is (16, 8) px from the anchor. A clockwise quarter turn makes
    // that (-8, 16), so it lands at (8, 32) px, which is (0.5, 3 - 2) = (0.5, 1) in a map three
    // tiles high.
    TiledVec2 c = map.ObjectCenter(target);
    // 32 x 16 px from (16, 16), turned 90 degrees clockwise: covers x 0..16, y 16..48 px.
    EXPECT_NEAR(c.x, 0.5, 1e-12);
    // Compared with a tolerance, since the sine and cosine of a quarter turn are not exact in
    // floating point.
    EXPECT_NEAR(c.y, 1.0, 1e-12);
    // The size is given in the object's own frame, so the rotation does not swap width and height.
    EXPECT_EQ(map.ObjectSize(target), (TiledVec2{2, 1}));
}

TEST_P(TiledFixture, EveryPropertyType) {
    const TiledObject& t = Object(2);
    EXPECT_EQ(Prop(t, "hp").type, TiledPropertyType::Int);
    EXPECT_EQ(Prop(t, "hp").intValue, 3);
    EXPECT_EQ(Prop(t, "speed").type, TiledPropertyType::Float);
    EXPECT_DOUBLE_EQ(Prop(t, "speed").floatValue, 2.5);
    EXPECT_EQ(Prop(t, "armed").type, TiledPropertyType::Bool);
    EXPECT_TRUE(Prop(t, "armed").boolValue);
    EXPECT_EQ(Prop(t, "label").type, TiledPropertyType::String);
    EXPECT_EQ(Prop(t, "label").text, "hi");
    EXPECT_EQ(Prop(t, "note").text, "line one\nline two");
    EXPECT_EQ(Prop(t, "tint").type, TiledPropertyType::Color);
    EXPECT_EQ(Prop(t, "tint").color, (TiledColor{0xff, 0x00, 0x00, 0x80}));  // #AARRGGBB
    EXPECT_EQ(Prop(t, "sprite").type, TiledPropertyType::File);
    // File properties are resolved to a path under the data directory, not kept as written in the
    // map.
    EXPECT_EQ(Prop(t, "sprite").text, Data("art/target.png"));
    EXPECT_EQ(Prop(t, "next").type, TiledPropertyType::Object);
    EXPECT_EQ(Prop(t, "next").intValue, 3);
    // Lists stay JSON text for the field they override.
    EXPECT_EQ(nlohmann::json::parse(Prop(t, "points").text),
              nlohmann::json::parse("[[0,0],[1,2]]"));

    const TiledProperty& route = Prop(t, "route");
    EXPECT_EQ(route.type, TiledPropertyType::Class);
    EXPECT_EQ(route.propertyType, "Route");
    // Both sides are parsed, so spacing and the order of the members do not matter.
    EXPECT_EQ(nlohmann::json::parse(route.text),
              nlohmann::json::parse(R"({"loop": true, "speed": 1.5, "target": 1})"));
}

TEST_P(TiledFixture, ObjectReferencesResolve) {
    const TiledObject& target = Object(2);
    std::vector<TiledError> errors;
    const TiledObject* next =
        map.ResolveReference(target, "next", Prop(target, "next").intValue, errors);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->type, "Mover");
    EXPECT_TRUE(errors.empty());
    // An unknown id gives null and appends one error to the caller's list, which the successful
    // call before had left empty.
    EXPECT_EQ(map.ResolveReference(target, "next", 99, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Format(), map.file +
                                      ": object 2: property \"next\" refers to object 99, "
                                      "which does not exist");
}

// Characters 8 to 10 of "fixture.tmx" are "tmx", which gives the suffix. The dot has to be left
// out, as test names may not contain one.
INSTANTIATE_TEST_SUITE_P(BothFormats, TiledFixture, ::testing::Values("fixture.tmx", "fixture.tmj"),
                         [](const auto& info) { return std::string(info.param).substr(8, 3); });

// The two files describe one level: every field of the model agrees except the paths of the
// files themselves.
TEST(TiledFixtureFormats, TmxAndJsonGiveTheSameModel) {
    LogCapture capture;
    TiledLoadResult a = LoadTiledMap(DataDir() / "levels/fixture.tmx");
    TiledLoadResult b = LoadTiledMap(DataDir() / "levels/fixture.tmj");
    // Both loads must succeed before either map is dereferenced.
    ASSERT_TRUE(a.Ok() && b.Ok()) << a.ErrorText() << b.ErrorText();
    TiledMap& x = *a.map;
    TiledMap& y = *b.map;
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.tilewidth, y.tilewidth);
    EXPECT_EQ(x.tileheight, y.tileheight);
    // Compares two property lists in order. The ASSERT inside leaves only the lambda, so after a
    // size mismatch the remaining fields of the map are still compared; `at` tells which owner
    // failed.
    auto sameProps = [](const TiledProperties& p, const TiledProperties& q, const std::string& at) {
        ASSERT_EQ(p.size(), q.size()) << at;
        for (std::size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].name, q[i].name) << at;
            EXPECT_EQ(p[i].type, q[i].type) << at << " " << p[i].name;
            EXPECT_EQ(p[i].propertyType, q[i].propertyType) << at << " " << p[i].name;
            // Class values are stored as JSON text, which may differ in spacing or member order
            // between the formats, so they are compared as parsed values.
            if (p[i].type == TiledPropertyType::Class)
                EXPECT_EQ(nlohmann::json::parse(p[i].text), nlohmann::json::parse(q[i].text)) << at;
            else
                EXPECT_EQ(p[i].text, q[i].text) << at << " " << p[i].name;
            // All value fields are compared whatever the type, so a value left in a field that the
            // type does not use shows up as a difference too.
            EXPECT_EQ(p[i].intValue, q[i].intValue) << at << " " << p[i].name;
            EXPECT_EQ(p[i].floatValue, q[i].floatValue) << at << " " << p[i].name;
            EXPECT_EQ(p[i].boolValue, q[i].boolValue) << at << " " << p[i].name;
            EXPECT_EQ(p[i].color, q[i].color) << at << " " << p[i].name;
        }
    };
    sameProps(x.properties, y.properties, "map");
    // The sizes are asserted before each loop, because it indexes the second list with the
    // positions of the first.
    ASSERT_EQ(x.tilesets.size(), y.tilesets.size());
    for (std::size_t i = 0; i < x.tilesets.size(); ++i) {
        const TiledTileset& s = x.tilesets[i];
        const TiledTileset& t = y.tilesets[i];
        EXPECT_EQ(s.name, t.name);
        EXPECT_EQ(s.firstgid, t.firstgid);
        EXPECT_EQ(s.lastgid, t.lastgid);
        EXPECT_EQ(s.tilecount, t.tilecount);
        EXPECT_EQ(s.columns, t.columns);
        EXPECT_EQ(s.collection, t.collection);
        EXPECT_EQ(s.image, t.image);
        EXPECT_EQ(s.imagewidth, t.imagewidth);
        ASSERT_EQ(s.tiles.size(), t.tiles.size());
        for (std::size_t k = 0; k < s.tiles.size(); ++k) {
            EXPECT_EQ(s.tiles[k].id, t.tiles[k].id);
            EXPECT_EQ(s.tiles[k].type, t.tiles[k].type);
            EXPECT_EQ(s.tiles[k].image, t.tiles[k].image);
            sameProps(s.tiles[k].properties, t.tiles[k].properties, "tile");
        }
    }
    ASSERT_EQ(x.layers.size(), y.layers.size());
    for (std::size_t i = 0; i < x.layers.size(); ++i) {
        const TiledLayer& l = x.layers[i];
        const TiledLayer& m = y.layers[i];
        EXPECT_EQ(l.kind, m.kind) << l.path;
        EXPECT_EQ(l.id, m.id) << l.path;
        EXPECT_EQ(l.path, m.path);
        EXPECT_EQ(l.parent, m.parent) << l.path;
        EXPECT_EQ(l.visible, m.visible) << l.path;
        // Exact equality is intended for the numbers here: both files describe the same values, so
        // both parsers should arrive at the same doubles.
        EXPECT_EQ(l.totalOpacity, m.totalOpacity) << l.path;
        EXPECT_EQ(l.totalOffsetX, m.totalOffsetX) << l.path;
        EXPECT_EQ(l.totalOffsetY, m.totalOffsetY) << l.path;
        // Compares gids and flip flags of the whole layer at once; for groups and object layers
        // both lists are expected to match as well.
        EXPECT_EQ(l.cells, m.cells) << l.path;
        ASSERT_EQ(l.objects.size(), m.objects.size()) << l.path;
        for (std::size_t k = 0; k < l.objects.size(); ++k) {
            const TiledObject& o = l.objects[k];
            const TiledObject& p = m.objects[k];
            std::string at = "object " + std::to_string(o.id);
            EXPECT_EQ(o.id, p.id) << at;
            EXPECT_EQ(o.name, p.name) << at;
            EXPECT_EQ(o.type, p.type) << at;
            EXPECT_EQ(o.shape, p.shape) << at;
            EXPECT_EQ(o.x, p.x) << at;
            EXPECT_EQ(o.y, p.y) << at;
            EXPECT_EQ(o.width, p.width) << at;
            EXPECT_EQ(o.height, p.height) << at;
            EXPECT_EQ(o.rotation, p.rotation) << at;
            EXPECT_EQ(o.visible, p.visible) << at;
            EXPECT_EQ(o.tile, p.tile) << at;
            EXPECT_EQ(o.points, p.points) << at;
            // The layer an object belongs to must agree as well, which ties the objects to the
            // layer order compared above.
            EXPECT_EQ(o.layer, p.layer) << at;
            sameProps(o.properties, p.properties, at);
        }
    }
}

}  // namespace
