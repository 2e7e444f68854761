#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/GameTypes.h"

namespace engine {
class GameObject;
class PrefabAsset;
class Tilemap;
class Transform;
}  // namespace engine

namespace slingball {

class BallControl;

// Building one level layout inside a scene: the steps the game scene takes when it opens a
// level (and again for each level that slides in), shared with the sandbox scene designers
// play single layouts in.
class LevelBuild {
public:
    static constexpr std::string_view kLayoutFolder = "Entities/Prefabs/Level/finish/";
    static constexpr std::string_view kBallTemplate = "Entities/Prefabs/object/ballReal";
    // The decor style of the level's dressing and the ground tiles it gets.
    static constexpr int kTileStyle = 6;

    // A first build: the layout, its real ball (which made its shadow ball) and the name used.
    struct BuiltLevel {
        engine::GameObject* layout = nullptr;
        BallControl* ball = nullptr;
    };

    // The layout `layoutName` when an asset holds it; otherwise (an error in the log) the
    // layout of big level 1 at the same sub level, so that a missing layout still gives a level.
    static std::string ResolveLayout(const std::string& layoutName, int subLevel);
    // The template of the layout `layoutName` from the asset store, built on first use with the
    // game's level rules; none (with the store's error) when there is no such layout.
    static std::shared_ptr<engine::PrefabAsset> LoadLayout(std::string_view layoutName);
    // A copy of the layout `layoutName` under `parent`, with a LevelShadow on its root (one is
    // added when the layout has none) and a LayoutSource naming it; none (with an error) when
    // there is no such layout.
    static engine::GameObject* SpawnLayout(std::string_view layoutName, engine::Transform* parent);
    // The build of a level that opens with its scene: the layout under `parent` named
    // "currentLevel", its variant and skin, the level's target count, the log line "current
    // Real Level:" + name, and the real ball with its shadow ball.
    static BuiltLevel BuildFirstLevel(const std::string& layoutName, engine::Transform* parent,
                                      DifficultyType variant);
    // The skill map shown (with its shadow) only when a skill box is due; of the variant groups,
    // the layout's children "1", "2", "3", only the one for `variant` stays active (Easy, Normal,
    // Hard; none for the others).
    static void SetLevelProperty(engine::GameObject* layout, DifficultyType variant);
    // The decor style, the layout's half-tile shift for an even ground width, and the ground's
    // (and an active skill map's) tiles swapped to that style.
    static void ChangeTileMapSkin(engine::GameObject* layout);
    // Every plain tile in use replaced by the tile of the same name in style `styleNo`, every
    // rule tile by that style's rule tile; other tiles and missing replacements stay.
    static void ChangeTileLayerSkin(engine::Tilemap& tilemap, int styleNo);
    // Active targets below the layout.
    static int GetTargetNumbers(engine::GameObject* layout);
    // The real ball in place of the layout's placeholder "ball": a sibling of it with its world
    // position and local scale, turned (0, 0, 180), named "ball"; the placeholder goes. None
    // (with an error) when the layout has no placeholder or the ball template is missing.
    static BallControl* SpawnRealBall(engine::GameObject* layout);
    // The real ball beside `placeholder` as above, the placeholder kept (the level change moves
    // the old ball onto it first).
    static BallControl* PlaceRealBall(engine::GameObject& placeholder);
    // Points the start and normal cameras under `cameraRig` at the middle of the layout's
    // ground, sized so the whole ground shows on the present screen. Layouts have their origin
    // at the ground's bottom-left corner, so the view has to come to them.
    static void FrameCameras(engine::GameObject* layout, engine::GameObject* cameraRig);
};

}  // namespace slingball
