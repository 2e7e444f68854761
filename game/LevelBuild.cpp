/*
 * Turns a layout name into a playable level: loads and copies the template, picks its variant,
 * restyles its tiles, counts its targets and swaps the ball placeholder for the real ball.
 * BuildFirstLevel runs these steps in an order that matters, since the skin and the target count
 * both depend on what SetLevelProperty has switched on or off. The steps find their objects by
 * name ("GroundMap", "SkillMap", "ball"), so a layout has to keep those names. GameManager
 * supplies the fallback layout and the skill box decision and receives the style and the target
 * count.
 */
#include "game/LevelBuild.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ball/BallControl.h"
#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/level/LevelMapLoader.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tilemap/RuleTile.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Screen.h"
#include "game/GameLevelRules.h"
#include "game/GameManager.h"
#include "game/LayoutSource.h"
#include "game/LevelShadow.h"
#include "level/Target.h"

namespace slingball {

namespace {

// At most this many distinct tiles of one map take the new style.
constexpr int kMaxSkinnedTiles = 200;
// World units left free around the ground when the cameras frame a layout.
constexpr float kFrameMargin = 0.5f;

// Searches at every depth below `layout`, unlike TolvikUtils::FindObjectByName, which
// SetLevelProperty uses for the variant groups.
engine::GameObject* Find(engine::GameObject* layout, std::string_view name) {
    return TolvikUtils::FindObjectByNameInAllChildren(layout, name);
}

// Both objects are constructed at program start. The rule tile's path has to stay the same as the
// one ChangeTileLayerSkin puts together, here "RuleTile/Rect_In_Rule_6" for style 6.
const engine::RequiredAsset<engine::PrefabAsset> kNeedsBall(LevelBuild::kBallTemplate,
                                                            "LevelBuild");
const engine::RequiredAsset<engine::RuleTile> kNeedsRuleTile(
    "RuleTile/Rect_In_Rule_" + std::to_string(LevelBuild::kTileStyle), "LevelBuild");

}  // namespace

// Only the requested name is looked up. The fallback is returned without a check of its own, so
// callers still have to handle SpawnLayout returning none.
std::string LevelBuild::ResolveLayout(const std::string& layoutName, int subLevel) {
    if (engine::Resources::Exists<engine::PrefabAsset>(std::string(kLayoutFolder) + layoutName))
        return layoutName;
    GameManager* gm = GameManager::Instance();
    std::string fallback = gm ? gm->GetRealLevel(1, subLevel) : "";
    engine::Log::Error("LevelBuild: no level layout '" + layoutName + "' (no asset " +
                       std::string(kLayoutFolder) + layoutName + "); playing '" + fallback +
                       "' instead");
    return fallback;
}

std::shared_ptr<engine::PrefabAsset> LevelBuild::LoadLayout(std::string_view layoutName) {
    // The rules must be set before the load, because a template is built on its first use and
    // would otherwise be built without them.
    engine::SetLevelAssetRules(GameLevelRules());
    return engine::Resources::Load<engine::PrefabAsset>(std::string(kLayoutFolder) +
                                                        std::string(layoutName));
}

engine::GameObject* LevelBuild::SpawnLayout(std::string_view layoutName,
                                            engine::Transform* parent) {
    std::string path = std::string(kLayoutFolder) + std::string(layoutName);
    std::shared_ptr<engine::PrefabAsset> layoutTemplate = LoadLayout(layoutName);
    engine::GameObject* layout =
        layoutTemplate ? engine::Instantiate(layoutTemplate->Root(), parent, false) : nullptr;
    if (!layout) {
        engine::Log::Error("LevelBuild: no level layout '" + path + "'");
        return nullptr;
    }
    // Layouts drawn in Tiled carry no components on their root unless the map says so; every
    // layout casts the ground's shadow.
    if (!layout->GetComponent<LevelShadow>()) layout->AddComponent<LevelShadow>();
    // BuildFirstLevel renames the root to "currentLevel", so the layout's own name has to be kept
    // on a component.
    layout->AddComponent<LayoutSource>()->layoutName = std::string(layoutName);
    return layout;
}

LevelBuild::BuiltLevel LevelBuild::BuildFirstLevel(const std::string& layoutName,
                                                   engine::Transform* parent,
                                                   DifficultyType variant) {
    BuiltLevel built;
    built.layout = SpawnLayout(layoutName, parent);
    GameManager* gm = GameManager::Instance();
    // Callers have to check both members: without a layout both are null, and without a
    // GameManager the layout comes back as spawned, with no variant, skin or ball.
    if (!built.layout || !gm) return built;
    built.layout->SetName("currentLevel");
    SetLevelProperty(built.layout, variant);
    ChangeTileMapSkin(built.layout);
    // Counted after SetLevelProperty, so that targets in the variant groups it switched off don't
    // add to the number.
    gm->SetLevelTargetNum(GetTargetNumbers(built.layout));
    engine::Log::Write("current Real Level:" + layoutName);
    built.ball = SpawnRealBall(built.layout);
    if (built.ball) built.ball->CreateShadowBall();
    return built;
}

void LevelBuild::SetLevelProperty(engine::GameObject* layout, DifficultyType variant) {
    if (!layout) return;
    GameManager* gm = GameManager::Instance();
    if (engine::GameObject* skillMap = Find(layout, "SkillMap")) {
        // Without a GameManager no skill box is due, and the skill map is hidden.
        bool due = gm && gm->IsCreateSkillBox();
        skillMap->SetActive(due);
        if (auto* shadow = layout->GetComponent<LevelShadow>(); shadow && due)
            shadow->SetSkillMapShadow(skillMap);
    }
    engine::Log::Write("CurrentLevelDifficult:" + ToString(variant));
    // The groups are the layout's own children: deeper objects of those names are parts of
    // level objects (a tree's style "1").
    const char* groups[] = {"1", "2", "3"};
    // All three go off first, so the result doesn't depend on which groups the layout was saved
    // with as active.
    for (const char* group : groups)
        TolvikUtils::SetActive(TolvikUtils::FindObjectByName(layout, group), false);
    // Normal is 2, so the index is 2 - 1 = 1 and group "2" comes on. None gives -1 and Hell gives
    // 4, both outside the array, and every group stays off.
    int index = static_cast<int>(variant) - static_cast<int>(DifficultyType::Easy);
    if (index >= 0 && index < 3)
        TolvikUtils::SetActive(TolvikUtils::FindObjectByName(layout, groups[index]), true);
}

void LevelBuild::ChangeTileMapSkin(engine::GameObject* layout) {
    if (!layout) return;
    if (GameManager* gm = GameManager::Instance()) gm->currentStyleNo = kTileStyle;
    engine::GameObject* ground = Find(layout, "GroundMap");
    auto* groundMap = ground ? ground->GetComponent<engine::Tilemap>() : nullptr;
    if (!groundMap) {
        engine::Log::Error("LevelBuild: layout '" + layout->name() + "' has no GroundMap tile map");
        return;
    }
    // An even width has no middle column: the half-tile shift centres the layout.
    engine::Vector3 position = layout->transform()->localPosition();
    // A ground 10 tiles wide gets x = -0.5 and one 11 wide gets 0. The value is set rather than
    // added, so a second call doesn't shift the layout further; y and z keep their values.
    position.x = groundMap->size().x % 2 == 0 ? -0.5f : 0.0f;
    layout->transform()->SetLocalPosition(position);
    ChangeTileLayerSkin(*groundMap, kTileStyle);
    engine::GameObject* skill = Find(layout, "SkillMap");
    // Relies on SetLevelProperty having run: a skill map hidden there is left in its old style.
    if (skill && skill->activeSelf()) {
        engine::Log::Write("-----------CreateSkillBox--------------");
        if (auto* skillMap = skill->GetComponent<engine::Tilemap>())
            ChangeTileLayerSkin(*skillMap, kTileStyle);
    }
}

void LevelBuild::ChangeTileLayerSkin(engine::Tilemap& tilemap, int styleNo) {
    std::vector<std::shared_ptr<engine::TileBase>> used = tilemap.GetUsedTiles();
    // Tiles past the first 200 distinct ones keep their look. The list holds shared pointers, so
    // each tile stays alive while SwapTile takes it out of the map.
    if (used.size() > kMaxSkinnedTiles) used.resize(kMaxSkinnedTiles);
    const std::string style = std::to_string(styleNo);
    for (const auto& tile : used) {
        std::shared_ptr<engine::TileBase> replacement;
        if (dynamic_cast<const engine::RuleTile*>(tile.get())) {
            // All rule tiles, whatever their name, become the one rule tile of the style. A plain
            // tile keeps its name and changes folder: "a" in style 6 loads
            // "Entities/Textures/ground/ground_tile6/a".
            replacement =
                engine::Resources::Load<engine::RuleTile>("RuleTile/Rect_In_Rule_" + style);
        } else if (dynamic_cast<const engine::Tile*>(tile.get())) {
            replacement = engine::Resources::Load<engine::Tile>(
                "Entities/Textures/ground/ground_tile" + style + "/" + tile->name());
        }
        // A tile that is already the style's own is skipped, so restyling a map twice changes
        // nothing the second time.
        if (replacement && replacement != tile) tilemap.SwapTile(tile.get(), replacement);
    }
}

int LevelBuild::GetTargetNumbers(engine::GameObject* layout) {
    if (!layout) return 0;
    return static_cast<int>(layout->GetComponentsInChildren<Target>(false).size());
}

BallControl* LevelBuild::SpawnRealBall(engine::GameObject* layout) {
    engine::GameObject* placeholder = Find(layout, "ball");
    if (!placeholder) {
        engine::Log::Error("LevelBuild: layout '" + (layout ? layout->name() : std::string("?")) +
                           "' has no ball placeholder");
        return nullptr;
    }
    BallControl* ball = PlaceRealBall(*placeholder);
    // The placeholder can go only now, since PlaceRealBall reads its position, parent and scale.
    // It goes at once because both objects are named "ball" and a later search by name could find
    // the wrong one.
    if (ball) engine::DestroyImmediate(placeholder);
    return ball;
}

BallControl* LevelBuild::PlaceRealBall(engine::GameObject& placeholder) {
    engine::Transform* spot = placeholder.transform();
    // The new ball shares the placeholder's parent, which is what makes the copied local scale
    // give the same size. The rotation passed here is replaced below.
    engine::GameObject* ball = TolvikUtils::InstantiateTemplate(
        kBallTemplate, spot->position(), engine::Quaternion(1, 0, 0, 0), spot->parent());
    if (!ball) return nullptr;
    ball->SetName("ball");
    ball->transform()->SetLocalScale(spot->localScale());
    ball->transform()->SetLocalRotation(engine::QuaternionFromZ(180));
    return ball->GetComponent<BallControl>();
}

void LevelBuild::FrameCameras(engine::GameObject* layout, engine::GameObject* cameraRig) {
    engine::GameObject* ground = Find(layout, "GroundMap");
    auto* groundMap = ground ? ground->GetComponent<engine::Tilemap>() : nullptr;
    if (!groundMap || !cameraRig) return;
    engine::BoundsInt cells = groundMap->cellBounds();
    // The middle is worked out in the ground's own space and then transformed, so the half-tile
    // shift from ChangeTileMapSkin is included if that ran first. Cells from (0, 0) sized 10 by 16
    // give (5, 8) before the transform.
    engine::Vector3 centre = ground->transform()->TransformPoint(
        {cells.position.x + cells.size.x * 0.5f, cells.position.y + cells.size.y * 0.5f, 0});
    float aspect = engine::Screen::height() > 0 ? static_cast<float>(engine::Screen::width()) /
                                                      static_cast<float>(engine::Screen::height())
                                                : 1.0f;
    // The orthographic size is half the view's height, so the half width is divided by the aspect
    // to compare the two, with a cell taken as one world unit. For 10 by 16 cells on a 1080 by
    // 1920 screen, 5 / 0.5625 = 8.89 beats 8, and the margin makes it 9.39.
    float halfHeight = std::max(cells.size.y * 0.5f, cells.size.x * 0.5f / aspect) + kFrameMargin;
    for (std::string_view name : {"StartCamera", "NormalCamera"}) {
        engine::GameObject* go = Find(cameraRig, name);
        auto* camera = go ? go->GetComponent<engine::VirtualCamera>() : nullptr;
        if (!camera) continue;
        engine::Vector3 position = go->transform()->position();
        // The camera keeps its own z, so its depth in front of the level doesn't change.
        go->transform()->SetPosition({centre.x, centre.y, position.z});
        camera->orthographicSize = halfHeight;
    }
}

}  // namespace slingball
