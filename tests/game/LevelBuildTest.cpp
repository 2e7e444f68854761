/*
 * Checks how a level layout is made ready for play: one variant group is kept, the ground is
 * centred and re-skinned, the cameras are fitted to it, and missing pieces are reported. The tests
 * build a small object tree in code, pass it to the static LevelBuild functions and then read the
 * result back from the same objects, tilemaps or captured log. Nothing is returned for most steps,
 * so the layout itself carries the state from call to check. The chosen style number also lands in
 * the game manager that the fixture provides.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tilemap/RuleTile.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Screen.h"
#include "game/LevelBuild.h"
#include "level/Target.h"
#include "tests/game/GameManagerFixture.h"

namespace slingball::test {
namespace {

// Layouts built in code: a "GroundMap" of plain default-style tiles, variant groups and targets.
class LevelBuildTest : public GameManagerFixture {
protected:
    // Fills the cells x = 0 to groundWidth - 1 of row y = 0, so the ground starts at the layout's
    // own origin and the expected centres below follow from the width alone.
    engine::GameObject* Layout(int groundWidth) {
        engine::GameObject* layout = engine::GameObject::Create("layout");
        engine::GameObject* ground = engine::GameObject::Create("GroundMap", layout->transform());
        auto* map = ground->AddComponent<engine::Tilemap>();
        auto tile = engine::Resources::Load<engine::Tile>("Tiles/ground");
        for (int x = 0; x < groundWidth; ++x) map->SetTile({x, 0, 0}, tile);
        return layout;
    }
    // The targets are children of the group, so switching the group off is enough to take them out
    // of the target count.
    static engine::GameObject* Group(engine::GameObject* layout, const std::string& name,
                                     int targets) {
        engine::GameObject* group = engine::GameObject::Create(name, layout->transform());
        for (int i = 0; i < targets; ++i)
            engine::GameObject::Create("target", group->transform())->AddComponent<Target>();
        return group;
    }
    // Needs a layout that has a "GroundMap" with a tilemap, as Layout() makes; neither lookup is
    // checked before it is dereferenced.
    static engine::Tilemap& Ground(engine::GameObject* layout) {
        return *TolvikUtils::FindObjectByName(layout, "GroundMap")->GetComponent<engine::Tilemap>();
    }
};

TEST_F(LevelBuildTest, OnlyTheChosenVariantGroupStaysAndOnlyItsTargetsCount) {
    // Expected counts are the kept group's targets plus the loose one: Easy keeps "1" for 2 + 1 =
    // 3, Normal keeps "2" for 3 + 1 = 4, and Hard finds no group "3", which leaves 1.
    struct Case {
        DifficultyType variant;
        bool one, two;
        int targets;
    };
    // The layout has groups "1" (2 targets) and "2" (3 targets) and 1 target outside them; no "3".
    for (const Case& c :
         {Case{DifficultyType::Easy, true, false, 3}, Case{DifficultyType::Normal, false, true, 4},
          Case{DifficultyType::Hard, false, false, 1}}) {
        SCOPED_TRACE(ToString(c.variant));
        engine::GameObject* layout = Layout(3);
        engine::GameObject::Create("target", layout->transform())->AddComponent<Target>();
        engine::GameObject* one = Group(layout, "1", 2);
        engine::GameObject* two = Group(layout, "2", 3);
        // A level object's own part named like a group (a tree's style "3") is not a group.
        engine::GameObject* tree = engine::GameObject::Create("tree", layout->transform());
        engine::GameObject* style = engine::GameObject::Create("3", tree->transform());
        // The variant must be applied before counting, because the count depends on which groups
        // are still active.
        LevelBuild::SetLevelProperty(layout, c.variant);
        EXPECT_TRUE(style->activeSelf());
        EXPECT_EQ(one->activeSelf(), c.one);
        EXPECT_EQ(two->activeSelf(), c.two);
        EXPECT_EQ(LevelBuild::GetTargetNumbers(layout), c.targets);
        // Every case builds its own layout under the same names, so the old one goes at once
        // rather than lingering into the next case.
        engine::DestroyImmediate(layout);
    }
}

TEST_F(LevelBuildTest, EvenGroundWidthShiftsTheLayoutHalfATile) {
    // Twenty cells give x = -0.5 and twenty-one give 0. The x of 3 set beforehand is replaced, not
    // added to, while y and z keep their 4 and 5.
    for (auto [width, x] : {std::pair{20, -0.5f}, std::pair{21, 0.0f}}) {
        engine::GameObject* layout = Layout(width);
        layout->transform()->SetLocalPosition({3, 4, 5});
        LevelBuild::ChangeTileMapSkin(layout);
        EXPECT_EQ(layout->transform()->localPosition(), engine::Vector3(x, 4, 5)) << width;
    }
    // Skinning also stores the style in the game manager, where other level objects such as trees
    // read it.
    EXPECT_EQ(GM().currentStyleNo, LevelBuild::kTileStyle);
}

TEST_F(LevelBuildTest, GroundTilesTakeTheStyleTileOfTheSameName) {
    engine::GameObject* layout = Layout(4);
    auto rule = engine::Resources::Load<engine::RuleTile>("RuleTile/Rect_In_Rule_6");
    ASSERT_TRUE(rule);
    auto stray = std::make_shared<engine::Tile>();
    stray->SetName("nothing_like_it");
    // Cell 5 leaves cell 4 empty, so the skinning also has to pass over a gap in the row.
    Ground(layout).SetTile({5, 0, 0}, stray);
    {
        engine::LogCapture capture;  // the stray tile has no styled copy: reported, kept
        LevelBuild::ChangeTileMapSkin(layout);
        EXPECT_TRUE(capture.Contains("nothing_like_it"));
    }
    engine::Tilemap& map = Ground(layout);
    // The last part of this path, "ground", matches the name of the plain tile, which is how the
    // styled copy is found.
    auto styled =
        engine::Resources::Load<engine::Tile>("Entities/Textures/ground/ground_tile6/ground");
    ASSERT_TRUE(styled);
    // Pointers are compared, so the cell must hold the loaded asset itself and not an equal copy.
    // Cells 0 and 3 are the two ends of the row.
    EXPECT_EQ(map.GetTile({0, 0, 0}).get(), styled.get());
    EXPECT_EQ(map.GetTile({3, 0, 0}).get(), styled.get());
    EXPECT_EQ(map.GetTile({5, 0, 0}).get(), stray.get());

    // A rule tile is swapped for the style's rule tile.
    Ground(layout).SetTile({0, 1, 0}, std::make_shared<engine::RuleTile>());
    // This rule tile has no name set, so it is its type that leads to the replacement, unlike the
    // plain tiles above.
    LevelBuild::ChangeTileLayerSkin(map, 6);
    EXPECT_EQ(map.GetTile({0, 1, 0}).get(), rule.get());
}

TEST_F(LevelBuildTest, HiddenSkillMapKeepsItsTiles) {
    engine::GameObject* layout = Layout(3);
    engine::GameObject* skill = engine::GameObject::Create("SkillMap", layout->transform());
    auto* skillMap = skill->AddComponent<engine::Tilemap>();
    auto plain = engine::Resources::Load<engine::Tile>("Tiles/wall");
    skillMap->SetTile({0, 0, 0}, plain);
    // Only the active flag differs between the two skinning calls, so it alone decides whether
    // this map is touched.
    skill->SetActive(false);
    LevelBuild::ChangeTileMapSkin(layout);
    EXPECT_EQ(skillMap->GetTile({0, 0, 0}).get(), plain.get());
    skill->SetActive(true);
    LevelBuild::ChangeTileMapSkin(layout);
    EXPECT_NE(skillMap->GetTile({0, 0, 0}).get(), plain.get());
}

TEST_F(LevelBuildTest, CamerasFrameTheWholeGround) {
    engine::Screen::SetSize(540, 960);
    engine::GameObject* layout = Layout(18);  // 18 x 1 cells: the width decides
    // One tile at y = 9 stretches the ground to 18 x 10 cells, although the rows between are
    // empty.
    Ground(layout).SetTile({0, 9, 0},
                           engine::Resources::Load<engine::Tile>("Tiles/ground"));  // 10 high
    layout->transform()->SetPosition({-2, 1, 0});
    engine::GameObject* rig = engine::GameObject::Create("Camera");
    engine::GameObject* normal = engine::GameObject::Create("NormalCamera", rig->transform());
    auto* camera = normal->AddComponent<engine::VirtualCamera>();
    normal->transform()->SetPosition({0, 0, -3});
    LevelBuild::FrameCameras(layout, rig);
    // The centre is the layout's position plus half the ground size: (-2 + 9, 1 + 5) = (7, 6). The
    // camera keeps its own z of -3.
    EXPECT_EQ(normal->transform()->position(), engine::Vector3(-2 + 9, 1 + 5, -3));
    // Half the width over the aspect ratio, 9 / 0.5625 = 16, plus a margin of 0.5 gives 16.5, well
    // above the 5 that half the height would need.
    EXPECT_NEAR(camera->orthographicSize, 9 / (540.0f / 960.0f) + 0.5f, 1e-4f);
}

TEST_F(LevelBuildTest, MissingPlaceholderOrLayoutIsReported) {
    engine::LogCapture capture;
    // The layout has ground but no ball, so the call must log the problem and return null.
    EXPECT_EQ(LevelBuild::SpawnRealBall(Layout(2)), nullptr);
    EXPECT_TRUE(capture.Contains("no ball placeholder"));
    EXPECT_EQ(LevelBuild::SpawnLayout("NoSuchLayout", nullptr), nullptr);
    // The message holds the full resource path, so the log tells which layout was asked for.
    EXPECT_TRUE(capture.Contains("Entities/Prefabs/Level/finish/NoSuchLayout"));
}

}  // namespace
}  // namespace slingball::test
