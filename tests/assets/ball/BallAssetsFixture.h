#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedGame.h"

namespace slingball::test {

// A headless world on the shipped assets: the asset root, the shipped tables and project
// settings and in-memory saved state, so the shipped templates load and wake as they do in play.
class BallAssetsFixture : public testing_support::EngineFixture {
protected:
    static constexpr const char* kBallTemplate = "Entities/Prefabs/object/ballReal";

    void SetUp() override {
        ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        testing_support::CloseShippedGame();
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
