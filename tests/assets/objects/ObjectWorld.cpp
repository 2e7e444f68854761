/*
 * Sets up and takes down the world the object tests run in: the shipped game's data, the managers,
 * a scene with a coin bar, and on request the ObjectTest level and a simple ball. SetUp must come
 * first, because BuildLevel hangs the level below the game object that BuildScene stores.
 */
#include "tests/assets/objects/ObjectWorld.h"

#include "core/PoolManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/level/LevelMapLoader.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameLevelRules.h"
#include "game/LevelBuild.h"
#include "skills/SkillManager.h"
#include "tests/support/ShippedGame.h"

namespace slingball::test {

// Registers the type during static initialisation, before a test can add the component. It has no
// fields to load, hence the empty function.
static const engine::ComponentRegistration<TestBall> kTestBall("TestBall", [](auto&) {});

void ObjectWorld::SetUp() {
    ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
    EngineFixture::SetUp();
    // The rules have to be in place before a level is loaded.
    engine::SetLevelAssetRules(GameLevelRules());
    engine::Time::PinWallClock(1773136800);                 // 2026-03-10
    engine::PlayerPrefs::SetInt("CurrentShowBigLevel", 1);  // not a diamond level
    // The managers first: their creation logs its own lines.
    GameManager::Instance();
    SkillManager::Instance();
    PoolManager::Instance();
    BuildScene();
}

void ObjectWorld::TearDown() {
    // Goes in reverse of SetUp: the engine world first, then the game data it was built on.
    EngineFixture::TearDown();
    testing_support::CloseShippedGame();
}

void ObjectWorld::BuildScene() {
    testing_support::LevelScene scene = testing_support::BuildLevelScene(40);
    mCoinBar = scene.landings;
    mGame = scene.game;
}

engine::GameObject* ObjectWorld::BuildLevel(DifficultyType variant) {
    engine::GameObject* level = LevelBuild::SpawnLayout("ObjectTest", mGame->transform());
    if (!level) return nullptr;
    level->SetName("currentLevel");
    // The variant is applied before the targets are counted, so GM() gets the number for that
    // variant alone.
    LevelBuild::SetLevelProperty(level, variant);
    LevelBuild::ChangeTileMapSkin(level);
    GM().SetLevelTargetNum(LevelBuild::GetTargetNumbers(level));
    mLevel = engine::Ref<engine::GameObject>(level);
    // Tests receive a level that has already run for 0.2 s; those that check routes by the clock
    // count on it.
    Seconds(0.2);
    return level;
}

TestBall* ObjectWorld::Ball(engine::Vector2 position, engine::Vector2 velocity) {
    // The tag and layer make the level's objects take this for a ball. TestBall is added last,
    // when body and collider are in place. The laser test's tolerance depends on the 0.3 radius.
    engine::GameObject* go = engine::GameObject::Create("testBall");
    go->SetTag("Ball");
    go->SetLayer(engine::ProjectSettings::NameToLayer("Ball"));
    go->transform()->SetPosition({position.x, position.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetVelocity(velocity);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    return go->AddComponent<TestBall>();
}

engine::Vector2 ObjectWorld::At(const engine::GameObject* go) {
    const engine::Vector3 p = go->transform()->position();
    return {p.x, p.y};
}

}  // namespace slingball::test
