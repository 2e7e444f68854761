// The sample maps of the corpus under tests/data/tiled, saved by Tiled itself: each loads with the
// values read from the files, or is refused with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/tiled/TiledLoader.h"
#include "tests/engine/tiled/TiledTestFiles.h"

using namespace engine;
using tiled_test::CorpusDir;

namespace {

// Gives the path with forward slashes, the form in which the loader reports sources and images, so
// results can be compared as plain strings. An empty argument gives the folder with a trailing
// slash, which the error comparison in the refusal test relies on.
std::string Corpus(const std::string& relative) {
    return (CorpusDir() / relative).generic_string();
}

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A failed
// load therefore hands back an empty map, and most callers check for layers before they index into
// it.
TiledMap LoadOk(const std::string& relative) {
    LogCapture capture;
    TiledLoadResult result = LoadTiledMap(Corpus(relative));
    EXPECT_TRUE(result.Ok()) << relative << ":\n" << result.ErrorText();
    return result.map.value_or(TiledMap{});
}

// Gives null for an id the map does not have, as the check on id 4 shows.
const TiledObject* ObjectById(const TiledMap& map, int id) {
    return map.FindObject(id);
}

// Keeps map order, so comparing the result with a list checks the names, their order and the
// number of layers at once.
std::vector<std::string> LayerNames(const TiledMap& map) {
    std::vector<std::string> names;
    for (const TiledLayer& l : map.layers) names.push_back(l.path);
    return names;
}

TEST(TiledCorpus, FolderIsThere) {
    ASSERT_TRUE(std::filesystem::is_directory(CorpusDir()))
        << "the Tiled sample corpus is missing: " << CorpusDir();
}

// Every map file in the corpus is known here: either it loads, or it is refused with the reason
// given. A new file added to the corpus fails this test until it is listed.
TEST(TiledCorpus, EveryMapLoadsOrIsRefusedWithItsReason) {
    // Checked first because the directory iterator below throws when the folder does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(CorpusDir())) << CorpusDir();
    // The key is the path inside the corpus. An empty value means the map must load without
    // logging; otherwise the value is the first error, less the corpus folder in front.
    const std::map<std::string, std::string> expected = {
        {"desert.tmx", ""},
        {"desert.json", ""},
        {"sewers.tmx", ""},
        {"orthogonal-outside.tmx", ""},
        {"forest/forest.tmx", ""},
        {"rpg/island.tmx", ""},
        {"perspective_walls.tmx", ""},
        {"sticker-knight/map/sandbox.tmx", ""},
        {"isometric_grass_and_water.tmx",
         "isometric_grass_and_water.tmx: unsupported orientation 'isometric'"},
        {"hexagonal-mini.tmx", "hexagonal-mini.tmx: unsupported orientation 'hexagonal'"},
    };
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CorpusDir())) {
        std::string ext = entry.path().extension().string();
        // Tilesets, templates and images lie in the same folders and are passed over; they are
        // reached through the maps that use them.
        if (ext != ".tmx" && ext != ".tmj" && ext != ".json") continue;
        // Forward slashes make the key the same on every platform, as in forest/forest.tmx.
        std::string rel = entry.path().lexically_relative(CorpusDir()).generic_string();
        seen.insert(rel);
        auto it = expected.find(rel);
        // Has to be fatal, since it is dereferenced a few lines down and end() must not be.
        ASSERT_NE(it, expected.end()) << "corpus map without an expectation: " << rel;
        // A new capture for each file keeps one map's log lines from counting against the next.
        LogCapture capture;
        TiledLoadResult result = LoadTiledMap(entry.path());
        if (it->second.empty()) {
            EXPECT_TRUE(result.Ok()) << rel << ":\n" << result.ErrorText();
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            ASSERT_FALSE(result.Ok()) << rel;
            EXPECT_EQ(result.errors.front().Format(), Corpus("") + it->second) << rel;
            // The same line went to the error log.
            EXPECT_TRUE(capture.Contains(result.errors.front().Format()));
        }
    }
    // Everything in seen is also a key of expected, because an unknown file has already ended the
    // test. Equal sizes therefore mean equal sets.
    EXPECT_EQ(seen.size(), expected.size()) << "a listed corpus map is missing";
}

TEST(TiledCorpus, DesertTmxWithExternalSpacedTileset) {
    TiledMap map = LoadOk("desert.tmx");
    ASSERT_FALSE(map.layers.empty()) << "the map did not load";
    EXPECT_EQ(map.width, 40);
    EXPECT_EQ(map.height, 40);
    EXPECT_EQ(map.tilewidth, 32);
    EXPECT_EQ(map.tileheight, 32);
    ASSERT_EQ(map.tilesets.size(), 1u);
    ASSERT_FALSE(map.tilesets.empty());
    const TiledTileset& ts = map.tilesets[0];
    EXPECT_EQ(ts.name, "Desert");
    EXPECT_EQ(ts.firstgid, 1);
    EXPECT_EQ(ts.tilecount, 48);
    EXPECT_EQ(ts.columns, 8);
    EXPECT_EQ(ts.spacing, 1);
    EXPECT_EQ(ts.margin, 1);
    // The map refers to its tileset, and the tileset to its image, by relative names; the loader
    // must return both as full paths.
    EXPECT_EQ(ts.source, Corpus("desert.tsx"));
    EXPECT_EQ(ts.image, Corpus("tmw_desert_spacing.png"));
    // Fits the layout: a margin of 1, 8 tiles of 32, 7 gaps of 1 and a margin of 1 make 1 + 256 +
    // 7 + 1 = 265.
    EXPECT_EQ(ts.imagewidth, 265);
    // firstgid + tilecount - 1, that is 1 + 48 - 1.
    EXPECT_EQ(ts.lastgid, 48u);
    EXPECT_EQ(ts.tiles.size(), 8u);  // the tiles with a probability of their own
    ASSERT_EQ(LayerNames(map), std::vector<std::string>{"Ground"});
    const TiledLayer& ground = map.layers[0];
    ASSERT_EQ(ground.cells.size(), 1600u);
    // Gids start at the tileset's firstgid of 1, so gid 30 is local tile 29: row 3, column 5 of
    // the 8-column image, both counted from zero.
    EXPECT_EQ(ground.At(0, 0).gid, 30u);
    EXPECT_EQ(ground.At(24, 0).gid, 14u);
    EXPECT_EQ(ground.At(26, 0).gid, 16u);
}

// desert.json is an older export of a variant of the same map: same size and Desert tileset,
// the Ground layer mostly the same, plus a second tileset, an object layer and another layer.
TEST(TiledCorpus, DesertJsonMatchesTheTmxWhereTheyAgree) {
    TiledMap tmx = LoadOk("desert.tmx");
    TiledMap json = LoadOk("desert.json");
    EXPECT_EQ(json.orientation, tmx.orientation);
    EXPECT_EQ(json.width, tmx.width);
    EXPECT_EQ(json.height, tmx.height);
    EXPECT_EQ(json.tilewidth, tmx.tilewidth);
    EXPECT_EQ(json.tileheight, tmx.tileheight);
    ASSERT_EQ(json.tilesets.size(), 2u);
    const TiledTileset& a = tmx.tilesets[0];
    const TiledTileset& b = json.tilesets[0];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.firstgid, a.firstgid);
    EXPECT_EQ(b.tilewidth, a.tilewidth);
    EXPECT_EQ(b.tileheight, a.tileheight);
    EXPECT_EQ(b.tilecount, a.tilecount);
    EXPECT_EQ(b.spacing, a.spacing);
    EXPECT_EQ(b.margin, a.margin);
    EXPECT_EQ(b.imagewidth, a.imagewidth);
    EXPECT_EQ(b.imageheight, a.imageheight);
    EXPECT_EQ(b.lastgid, a.lastgid);

    ASSERT_EQ(LayerNames(json), (std::vector<std::string>{"Ground", "Test", "Camade de Tiles 2"}));
    const TiledLayer& g1 = tmx.layers[0];
    const TiledLayer& g2 = json.layers[0];
    // Must be fatal: the loop below uses one index for both lists.
    ASSERT_EQ(g2.cells.size(), g1.cells.size());
    int same = 0;
    // Each comparison adds 0 or 1, and a cell matches only if its flip flags match as well as its
    // gid.
    for (std::size_t i = 0; i < g1.cells.size(); ++i) same += g1.cells[i] == g2.cells[i];
    EXPECT_EQ(same, 1600 - 54);  // counted with a script from both files
    // Flipped cells of the JSON's Ground layer (raw 0x80000001, 0x40000001, 0xC0000001).
    EXPECT_EQ(g2.cells[209], (TiledCell{1, true, false, false}));
    EXPECT_EQ(g2.cells[248], (TiledCell{1, false, true, false}));
    // 0xC0000001 has both 0x80000000 (horizontal) and 0x40000000 (vertical) set. With the flag
    // bits removed, gid 1 is left.
    EXPECT_EQ(g2.cells[249], (TiledCell{1, true, true, false}));

    // The older format's properties: a plain name -> text object.
    ASSERT_NE(FindTiledProperty(json.properties, "Teste"), nullptr);
    EXPECT_EQ(FindTiledProperty(json.properties, "Teste")->text, "funciona");
    EXPECT_EQ(FindTiledProperty(g2.properties, "tile")->text, "123");

    const TiledLayer& test = json.layers[1];
    ASSERT_EQ(test.objects.size(), 3u);
    const TiledObject& block = test.objects[0];
    EXPECT_EQ(block.name, "Block1");
    EXPECT_EQ(block.type, "Block");
    EXPECT_EQ(block.shape, TiledShape::Rectangle);
    EXPECT_DOUBLE_EQ(block.width, 389);
    EXPECT_DOUBLE_EQ(block.height, 292);
    // This older format gives properties no type of their own here, so the flag is read as the
    // text "true" and not through boolValue.
    EXPECT_EQ(FindTiledProperty(block.properties, "solid")->text, "true");
    // A tile object without a size takes its tile's: gid 57 is in the 24 px sewer tileset.
    const TiledObject& wall = test.objects[1];
    EXPECT_EQ(wall.shape, TiledShape::Tile);
    EXPECT_EQ(wall.tile.gid, 57u);
    // Desert ends at gid 48, so 57 has to resolve to the second tileset.
    EXPECT_EQ(json.TilesetForGid(57)->name, "sewer_tileset");
    EXPECT_DOUBLE_EQ(wall.width, 24);
    EXPECT_DOUBLE_EQ(wall.height, 24);
    // The description counts from one, so index 2 becomes #3.
    EXPECT_EQ(TiledObjectWhere(test.objects[2], &test, 2), "object #3 of layer \"Test\"");
}

TEST(TiledCorpus, SewersComputesTheTileCountFromTheImage) {
    TiledMap map = LoadOk("sewers.tmx");
    ASSERT_FALSE(map.layers.empty()) << "the map did not load";
    EXPECT_EQ(map.width, 50);
    EXPECT_EQ(map.tilewidth, 24);
    ASSERT_EQ(map.tilesets.size(), 1u);
    EXPECT_EQ(map.tilesets[0].source, "");     // embedded
    // 217 / 24 is 9 with one pixel left over, and the partial row is dropped: 8 * 9 = 72.
    EXPECT_EQ(map.tilesets[0].tilecount, 72);  // 192 x 217 image: 8 x 9 tiles
    EXPECT_EQ(map.tilesets[0].columns, 8);
    ASSERT_EQ(LayerNames(map), (std::vector<std::string>{"Bottom", "Top"}));
    EXPECT_DOUBLE_EQ(map.layers[1].opacity, 0.49);
    EXPECT_TRUE(map.layers[1].visible);
}

TEST(TiledCorpus, OrthogonalOutsideObjectsAndTypedProperties) {
    TiledMap map = LoadOk("orthogonal-outside.tmx");
    ASSERT_FALSE(map.layers.empty()) << "the map did not load";
    EXPECT_EQ(map.width, 45);
    EXPECT_EQ(map.height, 31);
    const TiledProperty* tint = FindTiledProperty(map.properties, "enemyTint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->type, TiledPropertyType::Color);
    EXPECT_EQ(tint->color, (TiledColor{0xa3, 0x36, 0x36, 0xff}));
    ASSERT_FALSE(map.tilesets.empty());
    EXPECT_EQ(map.tilesets[0].tilecount, 288);
    ASSERT_EQ(LayerNames(map), (std::vector<std::string>{"Ground", "Fringe", "Objects"}));
    EXPECT_EQ(map.layers[2].objects.size(), 29u);

    const TiledObject* maggots = ObjectById(map, 1);
    ASSERT_NE(maggots, nullptr);
    EXPECT_EQ(maggots->name, "maggots");
    EXPECT_EQ(maggots->type, "Location");
    // An int property is read from intValue and a string one from text; which field to use follows
    // from the property's type.
    EXPECT_EQ(FindTiledProperty(maggots->properties, "spawncount")->intValue, 5);
    EXPECT_EQ(FindTiledProperty(maggots->properties, "spawntype")->text, "maggot");

    const TiledObject* chest = ObjectById(map, 2);
    EXPECT_EQ(chest->shape, TiledShape::Ellipse);
    const TiledProperty* script = FindTiledProperty(chest->properties, "script");
    EXPECT_EQ(script->type, TiledPropertyType::File);
    // A property of type File is resolved to a full path like a tileset or image, not left as
    // written in the map.
    EXPECT_EQ(script->text, Corpus("chest-discovered.lua"));

    const TiledObject* fixture = ObjectById(map, 3);
    EXPECT_EQ(fixture->shape, TiledShape::Polygon);
    EXPECT_EQ(fixture->points.size(), 16u);
    EXPECT_TRUE(FindTiledProperty(fixture->properties, "static")->boolValue);

    const TiledObject* guard = ObjectById(map, 5);
    EXPECT_EQ(guard->shape, TiledShape::Polyline);
    ASSERT_EQ(guard->points.size(), 5u);
    // Points are relative to the object's own position, so a negative coordinate is valid.
    EXPECT_EQ(guard->points[0], (TiledPoint{-3, 120}));

    const TiledObject* flipped = ObjectById(map, 12);  // gid="2147483930"
    EXPECT_EQ(flipped->shape, TiledShape::Tile);
    // 2147483930 - 2147483648 (0x80000000, the horizontal flip bit) = 282.
    EXPECT_EQ(flipped->tile, (TiledCell{282, true, false, false}));

    const TiledObject* sign = ObjectById(map, 34);
    EXPECT_EQ(sign->type, "Sign");
    EXPECT_EQ(sign->tile.gid, 257u);

    const TiledObject* start = ObjectById(map, 37);
    EXPECT_EQ(start->shape, TiledShape::Point);
    EXPECT_EQ(start->name, "player-start");
    EXPECT_EQ(map.FindObject(4), nullptr);  // ids 4, 7, 8, 9, ... are not in the file
}

TEST(TiledCorpus, ForestImageCollectionWithGapsInTileIds) {
    TiledMap map = LoadOk("forest/forest.tmx");
    ASSERT_FALSE(map.layers.empty()) << "the map did not load";
    ASSERT_EQ(map.tilesets.size(), 1u);
    ASSERT_FALSE(map.tilesets.empty());
    const TiledTileset& ts = map.tilesets[0];
    EXPECT_TRUE(ts.collection);
    EXPECT_EQ(ts.tilecount, 7);
    // With gaps in the ids, the last gid comes from the highest id and not from the count: 1 + 13
    // = 14, while there are only 7 tiles.
    EXPECT_EQ(ts.lastgid, 14u);  // highest tile id 13
    EXPECT_TRUE(ts.HasTile(6));
    EXPECT_FALSE(ts.HasTile(1));
    // Gid 2 lies inside the tileset's span of 1 to 14, so the lookup has to check that the tile
    // exists and not just compare bounds.
    EXPECT_EQ(map.TilesetForGid(2), nullptr);  // tile 1 is not in the collection
    const TiledTile* first = ts.FindTile(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->image, Corpus("forest/squirrel.png"));
    EXPECT_EQ(first->imagewidth, 1024);
    // The tile is a 16-pixel-wide part of a 1024-pixel image, starting at x = 1, so its size must
    // not be taken from the image.
    EXPECT_EQ(first->width, 16);
    EXPECT_EQ(first->x, 1);
    ASSERT_EQ(LayerNames(map),
              (std::vector<std::string>{"bg0", "bg1", "bg2", "platforms", "characters"}));
    int solid = 0;
    // Layer 3 is "platforms"; gid 1 is local tile 0, the squirrel.png tile looked up above.
    for (const TiledCell& c : map.layers[3].cells) solid += c.gid == 1;
    EXPECT_EQ(solid, 22);
    const TiledObject* squirrel = ObjectById(map, 39);
    ASSERT_NE(squirrel, nullptr);
    EXPECT_EQ(squirrel->tile.gid, 14u);
    EXPECT_DOUBLE_EQ(squirrel->width, 25);
}

TEST(TiledCorpus, IslandExternalTilesetAndRotatedCells) {
    TiledMap map = LoadOk("rpg/island.tmx");
    ASSERT_FALSE(map.layers.empty()) << "the map did not load";
    EXPECT_EQ(map.width, 58);
    EXPECT_EQ(map.height, 47);
    ASSERT_FALSE(map.tilesets.empty());
    const TiledTileset& ts = map.tilesets[0];
    EXPECT_EQ(ts.source, Corpus("rpg/beach_tileset.tsx"));
    EXPECT_EQ(ts.tilecount, 936);
    EXPECT_EQ(ts.columns, 36);
    EXPECT_EQ(ts.tiles.size(), 33u);  // the animated ones
    ASSERT_EQ(LayerNames(map), (std::vector<std::string>{"Ground", "Fringe", "Over", "Objects"}));
    int turned = 0;  // flag bits 0x6: flipped vertically and along the diagonal
    // Leaves out cells that are also flipped horizontally, as those are a different turn. The sum
    // only has to be above zero, which shows that the diagonal bit is read at all.
    for (const TiledCell& c : map.layers[0].cells) turned += c.flipV && c.flipD && !c.flipH;
    EXPECT_GT(turned, 0);
    const TiledLayer& objects = map.layers[3];
    ASSERT_EQ(objects.objects.size(), 3u);
    EXPECT_EQ(objects.objects[0].name, "Starting Point");
    EXPECT_EQ(objects.objects[0].type, "start");
    EXPECT_EQ(objects.objects[0].shape, TiledShape::Point);
    EXPECT_EQ(objects.objects[1].type, "exit");
    EXPECT_DOUBLE_EQ(objects.objects[1].width, 48);
}

TEST(TiledCorpus, PerspectiveWallsTileOffsetAndImageSizeFromPng) {
    TiledMap map = LoadOk("perspective_walls.tmx");
    ASSERT_FALSE(map.layers.empty()) << "the map did not load";
    EXPECT_EQ(map.tilewidth, 31);
    ASSERT_FALSE(map.tilesets.empty());
    const TiledTileset& ts = map.tilesets[0];
    // The tiles are wider than the map's 31-pixel cells, so the tileset's tile size has to be kept
    // apart from the map's. The offset of -32 moves them left by half their width.
    EXPECT_EQ(ts.tilewidth, 64);
    EXPECT_EQ(ts.tileoffsetx, -32);
    EXPECT_EQ(ts.tileoffsety, 0);
    // The tileset gives no size for its image: it is read from the PNG (256 x 256).
    EXPECT_EQ(ts.imagewidth, 256);
    // Follows from the image size read above: 256 / 64 = 4 tiles in a row, and 4 rows make 16.
    EXPECT_EQ(ts.tilecount, 16);
    EXPECT_EQ(FindTiledProperty(ts.FindTile(13)->properties, "door")->text, "true");
    EXPECT_EQ(map.layers.size(), 3u);
}

// The sandbox places objects through its three object templates; it loads whole.
TEST(TiledCorpus, StickerKnightSandboxWithTemplates) {
    std::string dir = Corpus("sticker-knight/map/");
    std::vector<std::string> requested;
    // Passes each request on to the real reader and notes its path, so the test can count the
    // reads at the end.
    TiledFileLoader loader = [&](const std::string& path) {
        requested.push_back(path);
        return ReadTiledFile(path);
    };
    std::string path = dir + "sandbox.tmx";
    // Calls ParseTmx directly so that it can hand over its own loader. The map's text is read
    // outside that loader, so this read is not noted in requested.
    TiledLoadResult result = ParseTmx(*ReadTiledFile(path), path, loader);
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    // A reference into result, which has to stay alive for the rest of the test.
    const TiledMap& map = *result.map;
    EXPECT_EQ(map.width, 79);
    EXPECT_EQ(map.height, 45);
    ASSERT_FALSE(map.tilesets.empty());
    EXPECT_EQ(map.tilesets[0].tilecount, 62);
    EXPECT_TRUE(map.tilesets[0].collection);
    ASSERT_EQ(map.layers.size(), 11u);
    std::size_t objects = 0;
    for (const TiledLayer& l : map.layers) objects += l.objects.size();
    EXPECT_EQ(objects, 114u);

    const TiledLayer* bounds = map.FindLayer("bounds");
    ASSERT_NE(bounds, nullptr);
    // A hidden layer is still loaded, with its visibility kept as a flag.
    EXPECT_FALSE(bounds->visible);
    EXPECT_DOUBLE_EQ(map.FindLayer("shading")->opacity, 0.36);
    EXPECT_DOUBLE_EQ(map.FindObject(107)->rotation, -10.4469);
    // Tiled measures rotation clockwise with y pointing down; WorldRotation turns the sign around,
    // so -10.4469 becomes 10.4469.
    EXPECT_DOUBLE_EQ(TiledMap::WorldRotation(*map.FindObject(107)), 10.4469);
    EXPECT_TRUE(map.FindObject(91)->tile.flipH);
    const TiledObject* ground = map.FindObject(2);
    EXPECT_EQ(FindTiledProperty(ground->properties, "bodyType")->text, "static");
    // Unlike the untyped properties in desert.json, this one declares its type, so its number is
    // found in floatValue.
    EXPECT_EQ(FindTiledProperty(ground->properties, "friction")->type, TiledPropertyType::Float);
    EXPECT_DOUBLE_EQ(FindTiledProperty(ground->properties, "friction")->floatValue, 1.0);

    // Template instances: the template's fields, the instance's position and id.
    const TiledObject* hero = map.FindObject(58);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->type, "hero");
    // The tile comes from the template, but its gid has to be in this map's numbering to work with
    // the map's tilesets.
    EXPECT_EQ(hero->tile.gid, 22u);
    EXPECT_DOUBLE_EQ(hero->x, 45);
    EXPECT_DOUBLE_EQ(hero->y, 979.5);
    EXPECT_DOUBLE_EQ(hero->width, 128);
    EXPECT_DOUBLE_EQ(hero->height, 160);
    // The instance remembers which template it came from, as a full path.
    EXPECT_EQ(hero->templateFile, dir + "templates/hero.tx");
    const TiledObject* diamond = map.FindObject(202);
    EXPECT_EQ(diamond->type, "coin");
    EXPECT_EQ(diamond->tile.gid, 17u);
    EXPECT_DOUBLE_EQ(diamond->x, 1697.45);
    // A template's properties come with every instance of it.
    const TiledObject* block = map.FindObject(111);
    EXPECT_EQ(block->name, "block");
    EXPECT_EQ(FindTiledProperty(block->properties, "bodyType")->text, "dynamic");
    EXPECT_DOUBLE_EQ(FindTiledProperty(block->properties, "density")->floatValue, 2.0);
    // Each template file was read once though several objects use it.
    EXPECT_EQ(std::count(requested.begin(), requested.end(), dir + "templates/diamond.tx"), 1);
}

}  // namespace
