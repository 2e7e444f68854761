#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LevelScene.h"

namespace slingball::test {

// A facade that records the haptic pulses the level objects ask for.
class HapticRecorder : public GameApplication {
public:
    std::vector<TapticImpactType> impacts;
    void TapticImpact(TapticImpactType type) override { impacts.push_back(type); }
};

using testing_support::LandingCounter;

// A headless game world for level objects: in-memory saved state, the shipped tables, the
// game's project settings, and an asset root holding small templates for every path the level
// objects spawn (effects, flying coins, the floating hint, the diamond box, the success banner).
// The scene has "Camera" (NormalCamera, BombCamera), "TopCanvas"/"CoinLayer" with "targetPos"
// and "diamondIcon" and a LandingCounter, "Canvas"/"InLevelPanel"/"skillbox", and
// "Game"/"currentLevel", which holds the objects a test places.
class LevelFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path AssetRoot() const override { return mAssets.Path(); }

    GameManager& GM() { return *GameManager::Instance(); }
    SkillManager& Skills() { return *SkillManager::Instance(); }
    HapticRecorder& App() { return *mApp; }
    LandingCounter& Landings() { return *mLandings.Get(); }

    // Makes the current big level a diamond level (shown level 7) or not (shown level 1).
    void SetDiamondLevel(bool diamond);

    // An inactive object under "currentLevel" at `pos` with a box collider (the caller adds
    // components, sets fields, then calls Activate so their creation steps see the fields).
    engine::GameObject* Place(const std::string& name, engine::Vector2 pos,
                              engine::Vector2 size = {1, 1});
    template <class T>
    T* PlaceWith(const std::string& name, engine::Vector2 pos) {
        return Place(name, pos)->AddComponent<T>();
    }
    static void Activate(engine::Component* c) { c->gameObject()->SetActive(true); }
    // Runs `fn` inside the Update of the next frame, where destroys are deferred as they are
    // in play (outside a frame the engine destroys at once).
    void InFrame(std::function<void()> fn);

    // A dynamic ball tagged `tag` (radius 0.3) moving with `velocity`.
    engine::GameObject* Shooter(engine::Vector2 pos, engine::Vector2 velocity,
                                const std::string& tag = "Ball");

    // Writes a template "<path>.prefab.json" into the asset root.
    void WritePrefab(const std::string& path, const std::string& json) {
        mAssets.Write(path + ".prefab.json", json);
    }

    // Frames of 1/60 s.
    void Frames(int n) { Step(n); }

    // Objects named `name` anywhere in the open scenes (active ones).
    static int CountNamed(const std::string& name);
    // Copies of the floating hint and their texts.
    static std::vector<std::string> HintTexts();

    engine::PrefsStore prefs;

private:
    void WriteTemplates();
    void BuildScene();

    testing_support::TempDir mAssets;
    HapticRecorder* mApp = nullptr;
    engine::Ref<LandingCounter> mLandings;
    engine::GameObject* mLevel = nullptr;
};

}  // namespace slingball::test
