// Faulty level maps: each gives the problem line that names the file and the object or layer,
// and the rest of the level is still built.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/level/LevelMapLoader.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "tests/engine/level/LevelTestSupport.h"

using namespace engine;
using namespace level_test;

namespace {

// A small map: a tileset of two tiles (asset paths given by their "tile" properties), a
// "GroundMap" tile layer and an object layer "1" holding the ball and `objects`.
struct MapParts {
    // Pasted right after the ball in the same object layer. Ids here start at 2 because the
    // default ball already holds id 1.
    std::string objects;
    // Belongs to tile 0 only; tile 1 has the fixed asset "Tiles/wall" in MapXml, so emptying this
    // leaves just tile 0 without an asset.
    std::string tileProperty = R"(<property name="tile" value="Tiles/ground"/>)";
    // Rows of gids from top to bottom. The tileset starts at gid 1, so 1 means tile 0 and 0 an
    // empty cell: the default is an empty row above a full row of ground.
    std::string groundRows = "0,0,0,0,\n1,1,1,1";
    std::string groundName = "GroundMap";
    std::string groundProperties;
    std::string mapProperties;
    // Object 1 is also the target that the reference faults below point at, so replacing the ball
    // changes what those references find.
    std::string ball = R"(<object id="1" name="ball" x="16" y="16"><point/></object>)";
    // Size attributes of the map element only. The tile layer keeps its own width of 4 and height
    // of 2 whatever is put here.
    std::string mapAttributes = R"(width="4" height="2")";
    std::string objectLayerProperties;  // of the object layer "1"
};

// Joins the parts as raw text without escaping anything, so a part must already be valid XML:
// quotes inside an attribute value are written as &quot;. An empty part just leaves its place
// blank, which is how a fault removes something.
std::string MapXml(const MapParts& m) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" )" +
           m.mapAttributes + R"( tilewidth="32" tileheight="32" infinite="0">
 <properties>)" +
           m.mapProperties + R"(</properties>
 <tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="2" columns="0">
  <tile id="0"><properties>)" +
           m.tileProperty + R"(</properties><image source="g.png" width="32" height="32"/></tile>
  <tile id="1"><properties><property name="tile" value="Tiles/wall"/></properties><image source="w.png" width="32" height="32"/></tile>
 </tileset>
 <layer id="1" name=")" +
           m.groundName + R"(" width="4" height="2">
  <properties>)" +
           m.groundProperties + R"(</properties>
  <data encoding="csv">
)" + m.groundRows +
           R"(
</data>
 </layer>
 <objectgroup id="2" name="1">
  <properties>)" +
           m.objectLayerProperties + R"(</properties>
  )" + m.ball +
           m.objects +
           R"(
 </objectgroup>
</map>
)";
}

// A 32 by 32 rectangle of class "Probe" with id 2, the id the expected lines name. The extra text
// lands inside the opening tag straight after the height, so it has to bring its own leading
// space.
std::string Probe(const std::string& properties, const std::string& extra = "") {
    return R"(<object id="2" name="probe" type="Probe" x="64" y="32" width="32" height="32")" +
           extra + "><properties>" + properties + "</properties></object>";
}

// One row of the table that EachFaultGivesItsLine walks through. The name serves as trace text and
// also as the file name of the map, so it has to be usable in a path.
struct Fault {
    const char* name;
    MapParts map;
    // The problem line after "<file>: "; a trailing '*' matches any rest of the line.
    std::string expected;
};

// Starts from the default parts and changes only the objects, so the ball, the ground and the
// tiles stay sound and the reported problem comes from the given object.
MapParts Objects(std::string objects) {
    MapParts m;
    m.objects = std::move(objects);
    return m;
}

// Builds the table of faults. Each entry takes the default map and spoils one part of it, which
// ties the expected line to that one change; TheSoundMapHasNoProblems shows that the unspoilt map
// reports nothing.
std::vector<Fault> Faults() {
    std::vector<Fault> f;
    // Takes the map by value, so an entry keeps its own copy and later changes to a local MapParts
    // cannot reach it.
    auto add = [&](const char* name, MapParts map, std::string expected) {
        f.push_back({name, std::move(map), std::move(expected)});
    };
    // Classes and fields.
    add("unknown class", Objects(R"(<object id="2" type="Nope" x="0" y="0"><point/></object>)"),
        R"(object 2: unknown class "Nope": there is no prefab "Entities/Prefabs/object/Nope" (its properties are not applied))");
    // A class becomes part of a prefab path, so one holding ".." could name a prefab outside the
    // folder. It is refused as a name, before the "there is no prefab" answer that "Nope" gets.
    add("class leaving the prefab folder",
        Objects(R"(<object id="2" type="../Probe" x="0" y="0"><point/></object>)"),
        R"(object 2: class "../Probe" is not a valid prefab name)");
    // A name without a dot is looked for in every component of the prefab, so the message lists
    // the components it has. With a dot, as in the next case, only the named component is asked.
    add("plain field no component has",
        Objects(Probe(R"(<property name="nosuch" type="int" value="1"/>)")),
        R"(object 2: property "nosuch": no component of prefab "Entities/Prefabs/object/Probe" has a field "nosuch" (it has LevelProbe, BoxCollider2D))");
    add("typed field the component lacks",
        Objects(Probe(R"(<property name="LevelProbe.zzz" type="int" value="1"/>)")),
        R"(object 2: property "LevelProbe.zzz": LevelProbe has no field "zzz")");
    add("unknown component type",
        Objects(Probe(R"(<property name="Nope.x" type="int" value="1"/>)")),
        R"(object 2: property "Nope.x": unknown component type "Nope")");
    // The property has no type, which makes it a string in a Tiled map; the text "abc" cannot
    // serve as the number hp wants.
    add("value of the wrong type", Objects(Probe(R"(<property name="hp" value="abc"/>)")),
        "object 2: LevelProbe.hp: expected a number");
    // Once the XML is decoded the value is the JSON list [1, "x"]. Items are counted from 0, so
    // the bad second one is reported as item 1.
    add("list item of the wrong type",
        Objects(Probe(R"(<property name="list" value="[1, &quot;x&quot;]"/>)")),
        "object 2: LevelProbe.list: item 1: expected a number");
    // The closing bracket is missing. The star leaves the rest of the parser's message open, so
    // its exact wording does not matter here.
    add("malformed JSON text", Objects(Probe(R"(<property name="list" value="[1, 2"/>)")),
        R"(object 2: property "list": malformed JSON text: parse error*)");
    // Forty brackets opened and closed are valid JSON, but go past the limit of 32 levels, so the
    // depth alone causes the refusal.
    add("JSON text nested too deep",
        Objects(Probe(R"(<property name="list" value=")" + std::string(40, '[') +
                      std::string(40, ']') + R"("/>)")),
        R"(object 2: property "list": JSON text nests deeper than 32 levels)");
    // An int of 1 is not taken as true: enabled needs a property of type bool.
    add("enabled that is not a bool",
        Objects(Probe(R"(<property name="BoxCollider2D.enabled" type="int" value="1"/>)")),
        R"(object 2: property "BoxCollider2D.enabled": BoxCollider2D.enabled must be a bool)");
    add("unknown tag", Objects(Probe(R"(<property name="tag" value="Nope"/>)")),
        "object 2: unknown tag 'Nope'");
    add("tag that is not a text", Objects(Probe(R"(<property name="tag" type="int" value="3"/>)")),
        R"(object 2: property "tag" must be a text (a tag name))");
    add("file outside the asset root",
        Objects(Probe(R"(<property name="tileAsset" type="file" value="/etc/hosts"/>)")),
        R"(object 2: property "tileAsset": the file "/etc/hosts" lies outside the asset root*)");
    // The path is built from DataDir(), so it lies inside the asset root and passes the check of
    // the case above. The line then names the asset by its path under the root without
    // ".tile.json": Tiles/nope.
    add("file naming no asset",
        Objects(Probe(R"(<property name="tileAsset" type="file" value=")" +
                      (DataDir() / "Tiles/nope.tile.json").generic_string() + R"("/>)")),
        "object 2: LevelProbe.tileAsset: asset 'Tiles/nope' not found");
    // The asset store's own report of the same load, tagged with the level.
    add("file naming no asset, as the store says",
        Objects(Probe(R"(<property name="tileAsset" type="file" value=")" +
                      (DataDir() / "Tiles/nope.tile.json").generic_string() + R"("/>)")),
        "Resources: no asset at 'Tiles/nope' under *");

    // Layers under other layers.
    for (auto [name, property, expected] :
         {std::tuple{"parent naming no layer", R"(<property name="parent" value="SkillMap"/>)",
                     R"(layer "1": property "parent": no layer named "SkillMap")"},
          std::tuple{"parent naming the layer itself", R"(<property name="parent" value="1"/>)",
                     R"(layer "1": property "parent": "1" is this layer or lies inside it)"},
          std::tuple{"parent that is not a text",
                     R"(<property name="parent" type="int" value="1"/>)",
                     R"(layer "1": property "parent" must be a text (a layer name))"}}) {
        // Fresh parts for every round, so that only the property of object layer "1" differs from
        // the sound map.
        MapParts m;
        m.objectLayerProperties = property;
        add(name, m, expected);
    }

    // References.
    add("reference to an object without the component",
        Objects(Probe(R"(<property name="mover" type="object" value="1"/>)")),
        R"(object 2: property "mover" refers to object 1, which lacks the component LevelProbe.mover needs)");
    // Object 1 exists, so the fault lies in the field alone: hp holds a number and cannot take a
    // reference.
    add("reference into a field that is no reference",
        Objects(Probe(R"(<property name="hp" type="object" value="1"/>)")),
        R"(object 2: property "hp" refers to object 1, but LevelProbe.hp is not a reference field: expected a number)");
    add("reference to a missing object",
        Objects(Probe(R"(<property name="next" type="object" value="99"/>)")),
        R"(object 2: property "next" refers to object 99, which does not exist)");

    // Points.
    add("polyline whose points have nowhere to go",
        Objects(
            R"(<object id="2" type="Probe" x="0" y="0"><polyline points="0,0 32,0"/></object>)"),
        R"(object 2: its points have nowhere to go: no component has a field "route"; name one with the "waypointsField" or "shapeField" property)");
    // The field name is fine, but a point object carries no list of points that could be written
    // into it.
    add("waypoints on a point",
        Objects(
            R"(<object id="2" type="Mover" x="0" y="0"><properties><property name="waypointsField" value="route"/></properties><point/></object>)"),
        R"(object 2: property "waypointsField": only polylines and polygons have points)");
    // The Mover prefab does exist and the object does have points; only the field name "path" is
    // unknown to its LevelMover.
    add("waypoints into a missing field",
        Objects(
            R"(<object id="2" type="Mover" x="0" y="0"><properties><property name="waypointsField" value="path"/></properties><polyline points="0,0 32,0"/></object>)"),
        R"(object 2: points ("waypointsField"): no component of prefab "Entities/Prefabs/object/Mover" has a field "path" (it has LevelMover))");

    // The layout's parts.
    {
        // The default ball has to be emptied explicitly, since every other map brings it along.
        MapParts m;
        m.ball = "";
        add("no ball", m, R"(no point object named "ball" (the ball's start))");
    }
    // The default ball with id 1 is still in the map, so the later object is the one reported and
    // the message points back to the first.
    add("second ball", Objects(R"(<object id="2" name="ball" x="48" y="16"><point/></object>)"),
        R"(object 2: a second "ball" placeholder (the first is object 1))");
    // An object with a width and a height is a rectangle, not a point. The sound default ball is
    // there as well, so the complaint is about object 2 only.
    add("ball that is not a point",
        Objects(R"(<object id="2" name="ball" x="48" y="0" width="32" height="32"/>)"),
        R"(object 2: only a point may be named "ball" (the ball's placeholder))");
    {
        MapParts m;
        m.ball = R"(<object id="1" name="ball" type="Probe" x="16" y="16"><point/></object>)";
        add("ball with a class", m,
            R"(object 1: the "ball" placeholder takes no class (it has "Probe"); the game puts the ball there)");
    }
    {
        // The tile layer is still there with all its cells; it merely lacks the name the game's
        // rules ask for.
        MapParts m;
        m.groundName = "Ground";
        add("no ground", m, R"(no tile layer named "GroundMap" (the level's ground))");
    }
    {
        MapParts m;
        m.mapProperties = R"(<property name="music" value="level1"/>)";
        add("map property without a component", m,
            R"(property "music": the map has no components to take it (name one as "Component.music"))");
    }

    // Tiles.
    {
        // Tile 0 now has neither its own "tile" property nor a folder on the tileset to derive one
        // from. The ground row uses it as gid 1, so the layer reports it.
        MapParts m;
        m.tileProperty = "";
        add("tile without a tile asset", m,
            R"(layer "GroundMap": tileset "t" names no tile asset for tile 0: give the tile a "tile" property or the tileset a "tileFolder" property)");
    }
    {
        MapParts m;
        m.tileProperty = R"(<property name="tile" value="Tiles/nope"/>)";
        add("tile asset that does not exist", m,
            R"(layer "GroundMap": tile 0 of tileset "t": names the tile asset "Tiles/nope", which does not exist)");
    }
    {
        // Tiled keeps the horizontal flip in the top bit of a gid: 2147483649 is 2147483648 + 1, a
        // flipped tile 0, and 2147483650 is a flipped tile 1. One line covers both cells and names
        // the first, column 0 of row 1.
        MapParts m;
        m.groundRows = "0,0,0,0,\n2147483649,1,1,2147483650";
        add("flipped cells", m,
            R"(layer "GroundMap": cell (0, 1) holds a flipped or rotated tile (2 cells in all); tile maps draw tiles as they are)");
    }
    {
        MapParts m;
        m.groundProperties = R"(<property name="collider" value="yes"/>)";
        add("collider that is not a bool", m,
            R"(layer "GroundMap": property "collider" must be a bool)");
    }
    {
        // With firstgid 1 and two tiles, the only valid gids are 1 and 2. The 9 stands in the
        // third column of the second row, hence cell (2, 1), with both counted from 0.
        MapParts m;
        m.groundRows = "0,0,0,0,\n1,1,9,1";
        add("tile id outside every tileset", m,
            R"(layer "GroundMap": gid 9 at cell (2, 1) is outside every tileset)");
    }

    // The map file itself (the Tiled loader's checks).
    {
        // This replaces the whole default text, so leaving out the height here removes it from the
        // map element.
        MapParts m;
        m.mapAttributes = R"(width="4")";
        add("missing field", m, "missing attribute 'height'");
    }
    {
        MapParts m;
        m.mapAttributes = R"(width="four" height="2")";
        add("field of the wrong type", m, R"(attribute 'width' is not a whole number: "four")");
    }
    {
        // The number is well formed, so this reaches the range check rather than the "not a whole
        // number" one.
        MapParts m;
        m.mapAttributes = R"(width="4" height="2000000")";
        add("huge size", m, "map height 2000000 is outside 1..4096 tiles");
    }
    return f;
}

// With a trailing star, the text before it must open the line; rfind from position 0 looks only
// there. So "JSON text: parse error*" accepts any parser detail after "error". Without a star the
// whole line must be equal.
bool Matches(const std::string& line, const std::string& expected) {
    if (!expected.empty() && expected.back() == '*')
        return line.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    return line == expected;
}

class LevelFaults : public LevelTest {};

TEST_F(LevelFaults, EachFaultGivesItsLine) {
    testing_support::TempDir dir;
    for (const Fault& fault : Faults()) {
        SCOPED_TRACE(fault.name);
        // Every fault gets its own file, so the path in front of each problem line belongs to this
        // map alone.
        std::filesystem::path file =
            dir.Write(std::string("levels/") + fault.name + ".tmx", MapXml(fault.map));
        std::string prefix = file.generic_string() + ": ";
        std::vector<std::string> problems = ValidateLevelFile(file, GameRules());
        ASSERT_FALSE(problems.empty());
        // Holds for all the lines, not just the expected one: a problem without its file name in
        // front fails the test.
        for (const std::string& p : problems) EXPECT_EQ(p.rfind(prefix, 0), 0u) << p;
        // One match is enough, because a single fault may give several lines. The missing tile
        // file, for instance, is reported both by the level and by the asset store, and has an
        // entry for each.
        bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.rfind(prefix, 0) == 0 && Matches(p.substr(prefix.size()), fault.expected);
        });
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        EXPECT_TRUE(found) << "expected: " << fault.expected << "\ngot:" << all;
    }
}

// The counterpart of the fault table: the same default map with a valid probe must give an empty
// list. Otherwise the table could pass on problems that come from the shared map text.
TEST_F(LevelFaults, TheSoundMapHasNoProblems) {
    testing_support::TempDir dir;
    std::filesystem::path file =
        dir.Write("levels/sound.tmx",
                  MapXml(Objects(Probe(R"(<property name="hp" type="int" value="4"/>)"))));
    EXPECT_EQ(ValidateLevelFile(file, GameRules()), std::vector<std::string>{});
}

// What a level must hold comes from the rules passed in: the loader itself requires nothing.
TEST_F(LevelFaults, TheRulesSayWhatALevelMustHold) {
    testing_support::TempDir dir;
    // A sound map under other names: its ground is "Floor" and its point "start", so it suits the
    // rules below but not those of GameRules().
    MapParts floor = Objects(Probe(""));
    floor.groundName = "Floor";
    floor.ball = R"(<object id="1" name="start" x="16" y="16"><point/></object>)";
    std::filesystem::path floorFile = dir.Write("levels/floor.tmx", MapXml(floor));
    std::filesystem::path gameFile = dir.Write("levels/game.tmx", MapXml(MapParts{}));

    // Rules that ask for "Floor" and "start" where the game asks for "GroundMap" and "ball". The
    // texts beside the names return in brackets in the problem lines.
    LevelRules other;
    other.placeholderPoint = {"start", "where the player starts"};
    other.requiredTileLayers = {{"Floor", "the floor"}};
    other.solidTileLayers = {"Floor"};
    other.variantGroups = {"1"};
    other.objectPrefabFolder = "Entities/Prefabs/object/";

    // Nothing required: neither map has a problem of its layout.
    EXPECT_EQ(ValidateLevelFile(gameFile, LevelRules{}), std::vector<std::string>{});
    // Loading with empty rules still builds the tile layer, but gives it no TilemapCollider2D.
    LevelBuildResult plain = LoadLevelMap(gameFile, LevelRules{});
    ASSERT_NE(plain.root, nullptr);
    ASSERT_NE(plain.root->transform()->Find("GroundMap"), nullptr);
    EXPECT_EQ(plain.root->transform()->Find("GroundMap")->GetComponent<TilemapCollider2D>(),
              nullptr)
        << "only the rules make a tile layer solid";

    EXPECT_EQ(ValidateLevelFile(floorFile, other), std::vector<std::string>{});
    LevelBuildResult built = LoadLevelMap(floorFile, other);
    ASSERT_NE(built.root, nullptr);
    // Find takes a path of names: the object layer "1" first, then the object in it.
    Transform* start = built.root->transform()->Find("1/start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->gameObject()->components().size(), 1u)
        << "a placeholder holds only its transform";
    EXPECT_NE(built.root->transform()->Find("1/probe")->GetComponent<LevelProbe>(), nullptr);
    EXPECT_NE(built.root->transform()->Find("Floor")->GetComponent<TilemapCollider2D>(), nullptr);

    const std::string prefix = gameFile.generic_string() + ": ";
    // The game's map fails both demands of the other rules. The vectors are compared whole, so the
    // order counts too: the missing tile layer comes before the missing point.
    EXPECT_EQ(ValidateLevelFile(gameFile, other),
              (std::vector<std::string>{
                  prefix + R"(no tile layer named "Floor" (the floor))",
                  prefix + R"(no point object named "start" (where the player starts))"}));
}

// A fault costs only what is wrong: the other objects, fields and cells are built.
TEST_F(LevelFaults, UnknownClassesAndBadFieldsLeaveTheRestStanding) {
    testing_support::TempDir dir;
    // Three faults in one map: the unknown class "Nope", the unknown field "nosuch" and, in the
    // ground rows, one flipped cell. The valid hp stands beside the bad field to show that it is
    // still applied.
    MapParts m = Objects(
        R"(<object id="2" name="mystery" type="Nope" x="0" y="0"><point/></object>)"
        R"(<object id="3" name="probe" type="Probe" x="64" y="32" width="32" height="32"><properties>)"
        R"(<property name="hp" type="int" value="6"/><property name="nosuch" value="x"/>)"
        R"(</properties></object>)");
    // The second row holds a tile, a flipped tile, an empty cell and a tile. The flipped one is
    // reported yet still placed, which is why the tile count below is 3 and not 2.
    m.groundRows = "0,0,0,0,\n1,2147483649,0,1";
    std::filesystem::path file = dir.Write("levels/partial.tmx", MapXml(m));
    LevelBuildResult level = LoadLevelMap(file, GameRules());
    ASSERT_NE(level.root, nullptr);
    EXPECT_EQ(level.problems.size(), 3u) << ::testing::PrintToString(level.ProblemLines());
    Transform* root = level.root->transform();
    ASSERT_NE(root->Find("1/mystery"), nullptr);  // an empty object where the unknown one was
    EXPECT_EQ(root->Find("1/mystery")->gameObject()->components().size(), 1u);
    ASSERT_NE(root->Find("1/probe"), nullptr);
    EXPECT_EQ(root->Find("1/probe")->gameObject()->GetComponent<LevelProbe>()->hp, 6);
    EXPECT_EQ(root->Find("GroundMap")->gameObject()->GetComponent<Tilemap>()->tileCount(), 3);
}

TEST_F(LevelFaults, ALayerWithAParentIsBuiltUnderItAndKeepsItsReferences) {
    testing_support::TempDir dir;
    // The probe refers to object 1, the ball, which sits in the same layer and therefore moves
    // along with it under "GroundMap".
    MapParts m = Objects(Probe(R"(<property name="next" type="object" value="1"/>)"));
    m.objectLayerProperties = R"(<property name="parent" value="GroundMap"/>)";
    std::filesystem::path file = dir.Write("levels/nested.tmx", MapXml(m));
    LevelBuildResult level = LoadLevelMap(file, GameRules());
    ASSERT_NE(level.root, nullptr);
    EXPECT_TRUE(level.problems.empty()) << ::testing::PrintToString(level.ProblemLines());
    Transform* root = level.root->transform();
    // The layer must have moved, not been copied: nothing named "1" may remain directly under the
    // root.
    EXPECT_EQ(root->Find("1"), nullptr);
    Transform* probe = root->Find("GroundMap/1/probe");
    ASSERT_NE(probe, nullptr);
    // The reference has to lead to the very ball object built under the new parent, so object
    // pointers are compared and not names.
    EXPECT_EQ(probe->gameObject()->GetComponent<LevelProbe>()->next.Get(),
              root->Find("GroundMap/1/ball")->gameObject());
}

// The list is compared whole, so a missing file must not bring further lines, such as one about
// the absent ball, after the first.
TEST_F(LevelFaults, AMissingFileIsOneLine) {
    std::filesystem::path file = DataDir() / "no-such-level.tmx";
    EXPECT_EQ(ValidateLevelFile(file, GameRules()),
              std::vector<std::string>{file.generic_string() + ": the map file does not exist"});
}

// Values the physics engine cannot take, typed into a level, are refused by the components
// that would pass them on; the level is instantiated and stepped without the program stopping.
TEST_F(LevelFaults, ValuesThePhysicsCannotTakeNeverStopTheProgram) {
    testing_support::TempDir dir;
    // Shapes with no usable area or length: a box with a negative and a zero side, a circle of
    // radius -5, three polygon points on one straight line, and an edge whose first two points are
    // only 0.001 apart.
    MapParts m = Objects(
        R"(<object id="2" name="probe" type="Probe" x="64" y="32" width="32" height="32"><properties>)"
        R"(<property name="BoxCollider2D.size" value="[-1, 0]"/>)"
        R"(<property name="CircleCollider2D.radius" type="float" value="-5"/>)"
        R"(</properties></object>)"
        R"(<object id="3" name="shape" type="Shape" x="0" y="0"><properties>)"
        R"(<property name="PolygonCollider2D.points" value="[[0, 0], [1, 1], [2, 2]]"/>)"
        R"(</properties><point/></object>)"
        R"(<object id="4" name="line" type="Shape" x="0" y="0"><properties>)"
        R"(<property name="EdgeCollider2D.points" value="[[0, 0], [0, 0.001], [1, 0]]"/>)"
        R"(<property name="Rigidbody2D.bodyType" type="int" value="0"/>)"
        R"(</properties><point/></object>)");
    std::filesystem::path file = dir.Write("levels/hostile.tmx", MapXml(m));
    // Starts before the load, so it catches refusals logged while the level is read as well as
    // those that come with Instantiate or the steps.
    LogCapture capture;
    LevelBuildResult level = LoadLevelMap(file, GameRules());
    ASSERT_NE(level.root, nullptr) << ::testing::PrintToString(level.ProblemLines());
    GameObject* copy = Instantiate(*level.root);
    ASSERT_NE(copy, nullptr);
    // Some frames have to run so that the physics engine works with whatever the colliders passed
    // on; loading alone would not show that.
    Step(5);
    EXPECT_FALSE(capture.Lines().empty());  // the refusals are logged
    // The object is named by its path: the level name taken from hostile.tmx, then the object
    // layer "1", then the object.
    EXPECT_TRUE(capture.Contains("BoxCollider2D on 'hostile/1/probe': size"));
    EXPECT_TRUE(capture.Contains("PolygonCollider2D on 'hostile/1/shape'"));
}

// A body's drag read from data must never reach the physics engine, whose assertion would stop
// the program (negative damping); it is refused with a line naming the object.
TEST_F(LevelFaults, NegativeDragOfABodyNeverStopsTheProgram) {
    testing_support::TempDir dir;
    // Only the drag is wrong here. The object is a point, so unlike the usual probe it brings no
    // width or height.
    MapParts m = Objects(R"(<object id="2" name="probe" type="Probe" x="64" y="32"><properties>)"
                         R"(<property name="Rigidbody2D.drag" type="float" value="-1"/>)"
                         R"(</properties><point/></object>)");
    LogCapture capture;
    LevelBuildResult level = LoadLevelMap(dir.Write("levels/drag.tmx", MapXml(m)), GameRules());
    ASSERT_NE(level.root, nullptr);
    // The loaded root serves as a template; the copy made here is what the following steps run.
    Instantiate(*level.root);
    Step(2);
    // The line gives the refused value along with the object's path, so the author of a level can
    // find the entry.
    EXPECT_TRUE(capture.Contains("'drag/1/probe': drag -1"));
}

}  // namespace
