#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ball/BallControlBase.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LevelScene.h"

namespace slingball::test {

// Stands in for the player's ball: records what the level objects tell it.
class TestBall : public BallControlBase {
public:
    int ices = 0;
    int deaths = 0;
    int drownings = 0;
    int cannons = 0;
    std::vector<std::pair<engine::Transform*, engine::Transform*>> transports;

    void CancelTouch() override {}
    void TouchCannon(Cannon*) override { ++cannons; }
    void Transport(engine::Transform* from, engine::Transform* to) override {
        transports.emplace_back(from, to);
    }
    void PrepareIce() override { ++ices; }
    void CheckDie() override { ++deaths; }
    void DropInWater() override { ++drownings; }
};

// A headless game world on the shipped assets (templates, animations, tables, project
// settings) with in-memory saved state: the scene of testing_support::BuildLevelScene, under
// whose "Game" BuildLevel puts the "ObjectTest" layout as the game scene does.
class ObjectWorld : public testing_support::EngineFixture {
protected:
    static constexpr const char* kLevel = "Entities/Prefabs/Level/finish/ObjectTest";
    static constexpr const char* kObjects = "Entities/Prefabs/object/";

    void SetUp() override;
    void TearDown() override;

    GameManager& GM() { return *GameManager::Instance(); }
    testing_support::LandingCounter& CoinBar() { return *mCoinBar.Get(); }

    // The ObjectTest layout under "Game", named "currentLevel", with the variant's group on,
    // its tiles skinned and its targets counted into the game manager; then 0.2 s run, so the
    // objects' delayed set-ups are done.
    engine::GameObject* BuildLevel(DifficultyType variant = DifficultyType::Easy);
    engine::GameObject* Level() const { return mLevel.Get(); }

    // The first component T below `root` (inactive ones included) whose object is named `name`
    // ("" for any).
    template <class T>
    static T* Find(engine::GameObject* root, const std::string& name = "") {
        for (T* c : root->GetComponentsInChildren<T>(true))
            if (name.empty() || c->gameObject()->name() == name) return c;
        return nullptr;
    }

    // A dynamic ball (radius 0.3, tagged "Ball", layer "Ball") with a TestBall.
    TestBall* Ball(engine::Vector2 position, engine::Vector2 velocity = {0, 0});

    // World position of an object in the x-y plane.
    static engine::Vector2 At(const engine::GameObject* go);
    static engine::Vector2 At(const engine::Component* c) { return At(c->gameObject()); }

    void Frames(int n) { Step(n); }
    void Seconds(double s) { RunFor(s); }

    engine::PrefsStore prefs;

private:
    void BuildScene();

    engine::Ref<testing_support::LandingCounter> mCoinBar;
    engine::Ref<engine::GameObject> mGame;
    engine::Ref<engine::GameObject> mLevel;
};

}  // namespace slingball::test
