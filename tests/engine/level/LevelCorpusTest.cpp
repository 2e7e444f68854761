// Maps saved by Tiled itself (the corpus under tests/data/tiled) that the Tiled loader accepts also
// convert: what they lack as levels of this game (prefabs for their classes, tile assets, the ball)
// is reported, never fatal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/level/LevelMapConverter.h"
#include "engine/tiled/TiledLoader.h"
#include "engine/tilemap/Tilemap.h"
#include "tests/engine/level/LevelTestSupport.h"

using namespace engine;
using namespace level_test;

namespace {

class LevelCorpus : public LevelTest {};

std::size_t Descendants(const GameObject& go) {
    std::size_t n = 0;
    for (const auto& c : go.children()) n += 1 + Descendants(*c);
    return n;
}

TEST_F(LevelCorpus, EveryLoadableMapConverts) {
    ASSERT_TRUE(std::filesystem::is_directory(CorpusDir())) << CorpusDir();
    int converted = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CorpusDir())) {
        std::string ext = entry.path().extension().string();
        if (ext != ".tmx" && ext != ".tmj" && ext != ".json") continue;
        LogCapture capture;
        TiledLoadResult loaded = LoadTiledMap(entry.path());
        if (!loaded.Ok()) continue;  // refused by the loader (its own suite checks why)
        SCOPED_TRACE(entry.path().string());
        LevelBuildResult level =
            LevelMapConverter::Build(*loaded.map, entry.path().stem().string(), GameRules());
        ASSERT_NE(level.root, nullptr);
        ++converted;
        // Every layer but image layers and every object is there (none of the classes has a
        // prefab here, so objects come without children).
        std::size_t expected = 0;
        for (const TiledLayer& l : loaded.map->layers)
            expected += (l.kind != TiledLayerKind::Image) + l.objects.size();
        EXPECT_EQ(Descendants(*level.root), expected);
        EXPECT_GE(level.root->children().size(), 1u);
        ASSERT_FALSE(level.problems.empty());  // none of them is a level of this game
        for (const std::string& line : level.ProblemLines())
            EXPECT_EQ(line.rfind(loaded.map->file + ": ", 0), 0u) << line;
    }
    EXPECT_GE(converted, 8);
}

TEST_F(LevelCorpus, OrthogonalOutsideReportsWhatItLacks) {
    LogCapture capture;
    TiledLoadResult loaded = LoadTiledMap(CorpusDir() / "orthogonal-outside.tmx");
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    LevelBuildResult level = LevelMapConverter::Build(*loaded.map, "outside", GameRules());
    ASSERT_NE(level.root, nullptr);
    std::vector<std::string> lines = level.ProblemLines();
    auto has = [&](const std::string& tail) {
        return std::find(lines.begin(), lines.end(), loaded.map->file + ": " + tail) != lines.end();
    };
    EXPECT_TRUE(has(
        R"(object 1: unknown class "Location": there is no prefab "Entities/Prefabs/object/Location" (its properties are not applied))"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(R"(no point object named "ball" (the ball's start))"));
    EXPECT_TRUE(has(R"(no tile layer named "GroundMap" (the level's ground))"));
    // The map's colour property finds no component to take it.
    EXPECT_TRUE(has(
        R"(property "enemyTint": the map has no components to take it (name one as "Component.enemyTint"))"));

    // Its layers and all 29 objects are there, the unknown ones as empty objects.
    Transform* root = level.root->transform();
    ASSERT_NE(root->Find("Objects"), nullptr);
    EXPECT_EQ(root->Find("Objects")->childCount(), 29);
    ASSERT_NE(root->Find("Objects/maggots"), nullptr);
    EXPECT_EQ(root->Find("Objects/maggots")->gameObject()->components().size(), 1u);
    // Its tiles name no tile assets of ours: the tile maps stay empty.
    ASSERT_NE(root->Find("Ground"), nullptr);
    EXPECT_EQ(root->Find("Ground")->gameObject()->GetComponent<Tilemap>()->tileCount(), 0);
}

}  // namespace
