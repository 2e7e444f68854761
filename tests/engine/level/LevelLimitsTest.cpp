// Maps sized past what any level needs are refused whole, quickly, with a line naming the layer
// or object; the loader builds nothing of them.
#include <gtest/gtest.h>

#include <string>

#include "engine/level/LevelMapLoader.h"
#include "tests/engine/level/LevelTestSupport.h"

using namespace engine;
using namespace level_test;

namespace {

// A map `width` x `height` tiles with an embedded tileset, an empty "GroundMap" of that size
// and an object layer "1" holding the ball and `objects`.
std::string LevelXml(int width, int height, const std::string& objects) {
    // One 0, the empty cell, per tile, joined by commas: 4 x 2 gives "0,0,0,0,0,0,0,0". A cell
    // takes at most two characters, so the reserve covers the whole text without regrowth, even at
    // 1000 x 1000.
    std::string rows;
    rows.reserve(std::size_t(width) * height * 2);
    for (int i = 0; i < width * height; ++i) rows += i ? ",0" : "0";
    // Map and layer share this text, so their sizes cannot disagree and only the size itself is
    // under test.
    std::string size =
        "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    // The ball takes id 1, so the objects passed in have to number from 2 to keep ids unique.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" )" +
           size + R"( tilewidth="32" tileheight="32" infinite="0">
 <tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="1" columns="0">
  <tile id="0"><properties><property name="tile" value="Tiles/ground"/></properties><image source="g.png" width="32" height="32"/></tile>
 </tileset>
 <layer id="1" name="GroundMap" )" +
           size + R"(><data encoding="csv">)" + rows + R"(</data></layer>
 <objectgroup id="2" name="1">
  <object id="1" name="ball" x="16" y="16"><point/></object>
)" + objects +
           R"(
 </objectgroup>
</map>
)";
}

// `count` points evenly spaced on a circle of radius 10000, as the "x,y x,y" text of a points
// attribute. Each index has an angle of its own, so even 10000 points lie about 6 units apart and
// none repeats its neighbour.
std::string Points(int count) {
    std::string points;
    for (int i = 0; i < count; ++i) {
        double angle = 6.283185307179586 * i / count;
        points += (i ? " " : "") + std::to_string(10000 * std::cos(angle)) + "," +
                  std::to_string(10000 * std::sin(angle));
    }
    return points;
}

// `count` point objects with ids 2 to count + 1, following on from the ball that LevelXml writes
// as object 1.
std::string Markers(int count) {
    std::string objects;
    for (int id = 2; id < count + 2; ++id)
        objects += "<object id=\"" + std::to_string(id) + "\" x=\"0\" y=\"0\"><point/></object>\n";
    return objects;
}

// One refused map: `name` labels a failure through SCOPED_TRACE, and `expected` has to match the
// reported line to the last character.
struct Hostile {
    const char* name;
    std::string xml;
    std::string expected;  // the line after "<file>: "
};

class LevelLimitsTest : public LevelTest {};

TEST_F(LevelLimitsTest, HostileSizesAreRefusedWithTheirLine) {
    // The 65-point and 257-tile cases sit one past their limits of 64 and 256; the others go far
    // past. With 100000 objects, the ball and ids 2 to 2000 fill the limit of 2000, so object 2001
    // is the first one too many and the one named.
    const Hostile cases[] = {
        {"polygon of 10000 points",
         LevelXml(4, 2,
                  R"(<object id="2" type="Probe" x="64" y="32"><polygon points=")" + Points(10000) +
                      R"("/></object>)"),
         "object 2: its shape has 10000 points; a level shape has at most 64"},
        {"polyline one point too long",
         LevelXml(
             4, 2,
             R"(<object id="2" x="0" y="0"><polyline points=")" + Points(65) + R"("/></object>)"),
         "object 2: its shape has 65 points; a level shape has at most 64"},
        {"100000 objects", LevelXml(4, 2, Markers(99999)),
         "object 2001: a level holds at most 2000 objects; this one and the rest are too many"},
        {"ground of 1000 x 1000 tiles", LevelXml(1000, 1000, ""),
         "layer \"GroundMap\": 1000 x 1000 tiles; a level's tile layer is at most 256 tiles a "
         "side"},
        {"ground one tile too wide", LevelXml(257, 1, ""),
         "layer \"GroundMap\": 257 x 1 tiles; a level's tile layer is at most 256 tiles a side"},
    };
    testing_support::TempDir dir;
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so it must be loaded before the next one is written.
        std::filesystem::path file = dir.Write("levels/hostile.tmx", c.xml);
        LevelBuildResult level = LoadLevelMap(file, GameRules());
        EXPECT_EQ(level.root, nullptr);
        // The whole list is compared, so a second line about the same map, or one for each surplus
        // object, fails the test.
        EXPECT_EQ(level.ProblemLines(),
                  std::vector<std::string>{file.generic_string() + ": " + c.expected});
    }
}

// At the limits a map is a level like any other.
TEST_F(LevelLimitsTest, MapsAtTheLimitsAreBuilt) {
    testing_support::TempDir dir;
    // Ids 2 to 1999 from Markers, the polyline as 2000 and the ball as 1 make exactly 2000
    // objects; the polyline has exactly 64 points and the map is 256 tiles wide.
    std::string objects = Markers(1998) + R"(<object id="2000" x="0" y="0"><polyline points=")" +
                          Points(64) + R"("/></object>)";
    std::filesystem::path file = dir.Write("levels/big.tmx", LevelXml(256, 4, objects));
    LevelBuildResult level = LoadLevelMap(file, GameRules());
    ASSERT_NE(level.root, nullptr);
    EXPECT_EQ(level.ProblemLines(), std::vector<std::string>{});
    // Layer "1" holds all the objects, so its child count shows that none was dropped on the way,
    // the polyline included.
    const Transform* layer = level.root->transform()->Find("1");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->childCount(), 2000);
}

// A list in a property longer than any level needs is left out, with its line.
TEST_F(LevelLimitsTest, APropertyListTooLongIsLeftOut) {
    // The loop appends 1 to 256 after the leading 0, which gives 257 items, one more than a list
    // may hold.
    std::string list = "[0";
    for (int i = 1; i < 257; ++i) list += "," + std::to_string(i);
    list += "]";
    testing_support::TempDir dir;
    std::filesystem::path file = dir.Write(
        "levels/list.tmx",
        LevelXml(
            4, 2,
            R"(<object id="2" name="probe" type="Probe" x="64" y="32" width="32" height="32"><properties>)"
            R"(<property name="list" value=")" +
                list + R"("/></properties></object>)"));
    EXPECT_EQ(ValidateLevelFile(file, GameRules()),
              std::vector<std::string>{file.generic_string() +
                                       ": object 2: property \"list\": a list in the JSON text has "
                                       "257 items; a level list holds at most 256"});
}

// The game's turret: a volley of more bullets than any level fires is refused by its field.
class TurretLimitTest : public LevelTest {
protected:
    std::filesystem::path AssetRoot() const override { return SLINGBALL_ASSETS_DIR; }
};

TEST_F(TurretLimitTest, AVolleyOfTooManyBulletsIsRefused) {
    testing_support::TempDir dir;
    // The attribute is in single quotes because its JSON value is full of double quotes. The JSON
    // runs on across two adjacent literals, which the compiler joins.
    std::filesystem::path file = dir.Write(
        "levels/turret.tmx",
        LevelXml(4, 2,
                 R"(<object id="2" type="BulletCannon" x="64" y="32" width="32" height="32">)"
                 R"(<properties><property name="firePropertyList" value='[{"FireLastTime": 1, )"
                 R"("FireIntervelTime": 0, "FireBulletNum": 100000}]'/></properties></object>)"));
    std::vector<std::string> problems = ValidateLevelFile(file, GameRules());
    // The lines are joined and searched for fragments, so other wording around the object and the
    // field's range may change without failing the test.
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_NE(all.find(file.generic_string() + ": object 2: "), std::string::npos) << all;
    EXPECT_NE(all.find("FireBulletNum: 100000 is outside 0..64"), std::string::npos) << all;
}

}  // namespace
