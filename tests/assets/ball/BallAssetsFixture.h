#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameServices.h"

namespace slingball::test {

// A headless world on the shipped assets: the asset root, the shipped tables and project
// settings and in-memory saved state, so the shipped templates load and wake as they do in play.
class BallAssetsFixture : public testing_support::EngineFixture {
protected:
    static constexpr const char* kBallTemplate = "Entities/Prefabs/object/ballReal";

    void SetUp() override {
        testing_support::ResetGameServices();
        ConfigManager::SetTextSource(
            [](std::string_view name) { return testing_support::ShippedTable(name); });
        prefs.OpenMemory();
        engine::PlayerPrefs::Use(&prefs);
        ASSERT_TRUE(engine::ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json"));
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::PlayerPrefs::Use(nullptr);
        engine::ProjectSettings::ResetToDefaults();
        testing_support::ResetGameServices();
    }

    GameManager& GM() { return *GameManager::Instance(); }

    // A copy of the shipped template at `path` in the open scene (null when it does not load).
    static engine::GameObject* Spawn(const std::string& path) {
        auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
        return prefab ? engine::Instantiate(prefab->Root()) : nullptr;
    }

    // The descendant at a path of child names ("a/b"), active or not.
    static engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    engine::PrefsStore prefs;
};

}  // namespace slingball::test
