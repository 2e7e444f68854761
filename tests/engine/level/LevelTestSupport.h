#pragma once

// Helpers of the level-map suites: stand-in level-object components (the prefabs under
// data/Entities/Prefabs/object use them), the test asset root and an engine rooted there, and
// the game's level rules the suites check by.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/level/LevelMapLoader.h"
#include "engine/tilemap/TileBase.h"
#include "game/GameLevelRules.h"
#include "tests/support/EngineFixture.h"

namespace level_test {

struct ProbeRecord {
    int count = 0;
    std::string kind;
    bool operator==(const ProbeRecord&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ProbeRecord, count, kind)

// A mover along waypoints, as moving level objects take them.
class LevelMover : public engine::Component {
public:
    std::vector<engine::Vector2> route;
    bool loop = false;
    float speed = 0;
};

// A component with a field of every kind a level property can set.
class LevelProbe : public engine::Component {
public:
    int hp = 0;
    float speed = 0;
    bool armed = false;
    std::string label;
    engine::Color tint;
    std::vector<int> list;
    ProbeRecord record;
    engine::Vector2 offset{0, 0};
    std::vector<engine::Vector2> path;
    engine::Ref<engine::GameObject> next;
    engine::Ref<engine::Transform> waypoint;
    engine::Ref<LevelMover> mover;
    std::shared_ptr<engine::TileBase> tileAsset;
};

// tests/engine/level/data: a small asset root with the stand-in prefabs, the fixture level and
// (through a link) the shipped tiles.
inline std::filesystem::path DataDir() {
    return (std::filesystem::path(SLINGBALL_SOURCE_DIR) / "tests/engine/level/data")
        .lexically_normal();
}

inline std::filesystem::path CorpusDir() {
    return std::filesystem::path(SLINGBALL_TILED_CORPUS).lexically_normal();
}

inline engine::LevelRules GameRules() {
    return slingball::GameLevelRules();
}

// An engine whose asset root is DataDir(), with the shipped project settings (tags, layers);
// level assets load by the game's rules.
class LevelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::SetLevelAssetRules(GameRules());
        engine::ProjectSettings::Load(std::filesystem::path(SLINGBALL_ASSETS_DIR) /
                                      "ProjectSettings.json");
    }
    std::filesystem::path AssetRoot() const override { return DataDir(); }
};

}  // namespace level_test
