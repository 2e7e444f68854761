/*
 * Builds and takes down the small game world in which the level tests run, and gives them tools to
 * fill and inspect it. SetUp opens the game data and writes the templates before it starts the
 * engine, and only then creates the app object and the scene. Place and Shooter add objects, and
 * InFrame runs code inside an Update. CountNamed and HintTexts share one walk over the open scenes
 * that sees active objects only.
 */
#include "tests/level/LevelFixture.h"

#include <fstream>
#include <functional>
#include <iterator>

#include "core/TolvikUtils.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppEvents.h"
#include "engine/services/Device.h"
#include "engine/services/RemoteSettings.h"
#include "engine/ui/Text.h"
#include "tests/support/ShippedGame.h"

namespace slingball::test {

namespace {

// Runs its function once, in its first Update.
class FrameRunner : public engine::Component {
public:
    // Set after the component is added; the first Update comes with the next frame, so it is in
    // place by then.
    std::function<void()> fn;
    void Update() override {
        // The function is moved out and fn emptied before the call, so a further Update would find
        // nothing to run.
        if (auto run = std::exchange(fn, nullptr)) run();
        engine::Destroy(gameObject());
    }
};

}  // namespace

void LevelFixture::SetUp() {
    // A failed ASSERT_TRUE leaves SetUp here, so the engine is not started without its data.
    ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
    // The templates go into the folder that AssetRoot returns, before the engine starts.
    WriteTemplates();
    EngineFixture::SetUp();
    // The clock is held at one moment, so code that asks for the date gets the same answer in each
    // run.
    engine::Time::PinWallClock(1773136800);  // 2026-03-10
    mApp = engine::GameObject::Create("app")->AddComponent<HapticRecorder>();
    // The level is a saved value, so it is set before the scene is built.
    SetDiamondLevel(false);
    BuildScene();
}

void LevelFixture::TearDown() {
    // Undoes SetUp in reverse: the engine goes down while the game data is still open.
    EngineFixture::TearDown();
    testing_support::CloseShippedGame();
}

void LevelFixture::InFrame(std::function<void()> fn) {
    engine::GameObject::Create("frame runner")->AddComponent<FrameRunner>()->fn = std::move(fn);
    Frames(1);
}

void LevelFixture::SetDiamondLevel(bool diamond) {
    engine::PlayerPrefs::SetInt("CurrentShowBigLevel", diamond ? 7 : 1);
}

void LevelFixture::WriteTemplates() {
    auto write = [this](const std::string& path, const std::string& json) {
        mAssets.Write(path + ".prefab.json", json);
    };
    // These objects only have to exist when they are spawned, so a name is enough.
    const std::string empty = R"({"name": "fx"})";
    write("Effect/ball_hittarget", empty);
    write("Effect/coin_get", empty);
    write("Effect/target_die", empty);
    write("Entities/Prefabs/object/tool/realObject/DieBomb", empty);
    write("UI/Prefabs/SuccessText", empty);
    write("UI/Prefabs/SuccessParticlePanel", empty);
    const std::string flyer = R"({"name": "got", "components": [{"type": "SpriteRenderer"}]})";
    write("Entities/Prefabs/object/coinGot", flyer);
    write("Entities/Prefabs/object/diamondGot", flyer);
    // HintTexts looks for the Text on the child "num", so that name has to match here.
    write("Effect/AddCoinHint", R"({"name": "AddCoinHint",
        "components": [{"type": "AddCoinHit"}],
        "children": [
          {"name": "num", "rect": {}, "components": [{"type": "Text"}]},
          {"name": "coin"}, {"name": "diamond"}]})");
    write("Entities/Prefabs/object/box2", R"({"name": "box2", "tag": "Target",
        "components": [{"type": "BoxCollider2D"},
                       {"type": "TargetBox", "isDiamondBox": true, "lifeNum": 3}]})");
    write("Entities/Prefabs/object/diamond", R"({"name": "diamond",
        "components": [{"type": "CircleCollider2D", "isTrigger": true}, {"type": "Diamond"}]})");
}

void LevelFixture::BuildScene() {
    testing_support::LevelScene scene = testing_support::BuildLevelScene(10);
    mLandings = scene.landings;
    mLevel = engine::GameObject::Create("currentLevel", scene.game->transform());
}

engine::GameObject* LevelFixture::Place(const std::string& name, engine::Vector2 pos,
                                        engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, mLevel->transform());
    // Must come before the first AddComponent, so that the start-up of components waits for
    // Activate.
    go->SetActive(false);
    go->SetLayer(engine::ProjectSettings::NameToLayer("Target"));
    go->SetTag("Target");
    go->transform()->SetPosition({pos.x, pos.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return go;
}

engine::GameObject* LevelFixture::Shooter(engine::Vector2 pos, engine::Vector2 velocity,
                                          const std::string& tag) {
    // Unlike an object from Place, a shooter is active from the start and hangs under no parent.
    engine::GameObject* go = engine::GameObject::Create(tag);
    go->SetLayer(engine::ProjectSettings::NameToLayer("Ball"));
    go->SetTag(tag);
    go->transform()->SetPosition({pos.x, pos.y, 0});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetVelocity(velocity);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    return go;
}

namespace {
void Walk(engine::GameObject* go, const std::function<void(engine::GameObject*)>& fn) {
    // An inactive object ends the walk for its whole subtree, so objects placed but not yet
    // activated are not seen. Destroyed ones still awaiting removal are skipped as well.
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    fn(go);
    for (const auto& child : go->children()) Walk(child.get(), fn);
}
void WalkScenes(const std::function<void(engine::GameObject*)>& fn) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i))
            for (engine::GameObject* root : scene->GetRootGameObjects()) Walk(root, fn);
}
}  // namespace

int LevelFixture::CountNamed(const std::string& name) {
    int count = 0;
    WalkScenes([&](engine::GameObject* go) {
        if (go->name() == name) ++count;
    });
    return count;
}

std::vector<std::string> LevelFixture::HintTexts() {
    std::vector<std::string> texts;
    WalkScenes([&](engine::GameObject* go) {
        if (go->name() != "AddCoinHint") return;
        // A hint without this Text adds nothing, so the list can be shorter than the number of
        // hints.
        if (auto* text = TolvikUtils::FindComponent<engine::Text>(go, "num"))
            texts.push_back(text->text);
    });
    return texts;
}

}  // namespace slingball::test
