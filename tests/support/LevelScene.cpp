/*
 * Lays out by hand the objects that level code looks up by name, so a level can be tested without
 * loading a scene. Layouts go under the returned `game`, and what reaches the coin bar is read
 * from the returned `landings`.
 */
#include "tests/support/LevelScene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"

namespace testing_support {

// Registers both methods under their names, so that code knowing only the strings can reach the
// counter.
static const engine::ComponentRegistration<LandingCounter> kLandingCounter(
    "LandingCounter", [](auto& t) {
        t.Method("AddCoinAni", &LandingCounter::AddCoinAni);
        t.Method("AddDiamondAni", &LandingCounter::AddDiamondAni);
    });

LevelScene BuildLevelScene(float coinBarY) {
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    engine::GameObject::Create("NormalCamera", camera->transform())
        ->AddComponent<engine::VirtualCamera>();
    engine::GameObject::Create("BombCamera", camera->transform())
        ->AddComponent<engine::VirtualCamera>();

    LevelScene scene;
    engine::GameObject* top = engine::GameObject::Create("TopCanvas");
    engine::GameObject* layer = engine::GameObject::Create("CoinLayer", top->transform());
    scene.landings = layer->AddComponent<LandingCounter>();
    engine::GameObject::Create("targetPos", layer->transform())
        ->transform()
        ->SetPosition({-4, coinBarY, 0});
    engine::GameObject::Create("diamondIcon", layer->transform())
        ->transform()
        ->SetPosition({4, coinBarY, 0});
    layer->SetActive(false);

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject* panel = engine::GameObject::Create("InLevelPanel", canvas->transform());
    engine::GameObject* marker = engine::GameObject::Create("skillbox", panel->transform());
    // The marker sits one unit below the bar: with `coinBarY` 8, coins land at (-4, 8), diamonds
    // at (4, 8) and the marker is at (5, 7).
    marker->transform()->SetPosition({5, coinBarY - 1, 0});
    marker->SetActive(false);

    scene.game = engine::GameObject::Create("Game");
    return scene;
}

}  // namespace testing_support
