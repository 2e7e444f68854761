/*
 * Creates the facade on demand and runs the game's start-up inside its Awake. StartProgram and
 * Instance share sInstance and sStartingProgram: the first holds the live facade, the second tells
 * Awake whether to open the startup scene. After that, focus changes drive the reminders.
 */
#include "platform/GameApplication.h"

#include "config/StringTemplate.h"
#include "core/SampleSound2D.h"
#include "core/Sound2DKey2AudioProxy.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/LoadingScene.h"

namespace slingball {
namespace {

using engine::Log;

const engine::ComponentRegistration<GameApplication> kGameApplication(
    "GameApplication", [](auto& t) { t.template Base<QxApplicationImp>(); });

std::string StringText(std::string_view key) {
    if (const StringTemplate* row = StringTemplate::Tem(key)) return row->text;
    Log::Error("StringTemplate: no row \"" + std::string(key) + "\" for the notifications");
    return "";
}

}  // namespace

GameApplication* GameApplication::Instance() {
    if (GameApplication* existing = sInstance.Get()) return existing;
    if (!engine::Engine::TryCurrent()) return nullptr;
    engine::GameObject* go = engine::GameObject::Create(std::string(kObjectName));
    // Awake runs within AddComponent, so sInstance is already set when this returns.
    return go->AddComponent<GameApplication>();
}

GameApplication* GameApplication::StartProgram() {
    // Made on demand before the program started: its creation has run, only the switch is due.
    if (GameApplication* existing = sInstance.Get()) {
        existing->GotoStartupScene();
        return existing;
    }
    // Raised just around Instance(), because Awake reads it during creation; lowering it
    // afterwards keeps later on-demand instances from opening a scene.
    sStartingProgram = true;
    GameApplication* app = Instance();
    sStartingProgram = false;
    return app;
}

void StartGame() {
    GameApplication::StartProgram();
}

void GameApplication::Awake() {
    // Set before anything else so that a call to Instance() from the steps below finds this object
    // instead of creating another.
    sInstance = this;
    QxApplicationImp::Awake();
    GameLoad("40");
    Log::SetEnabled(false);
    engine::Application::targetFrameRate = 60;
    SampleSound2D::OnKey2Audio = Sound2DKey2AudioProxy::OnKey2Audio;
    SampleSound2D::OnKey2AudioNoParam = Sound2DKey2AudioProxy::OnKey2AudioNoParam;
    Login();
    engine::Application::multiTouchEnabled = false;
    RegisterLocalNotification();
    // Comes last, so the sound resolvers are installed and the login has been requested before the
    // scene switch starts.
    if (sStartingProgram) GotoStartupScene();
}

void GameApplication::OnDestroy() {
    // Destroying an instance that is not the registered one must leave the reference alone.
    if (sInstance.Get() == this) sInstance.Reset();
}

void GameApplication::GotoStartupScene() {
    if (StartupScene.empty()) return;
    LoadingScene::GotoScene(StartupScene, kLoadingScene);
}

void GameApplication::OnApplicationFocus(bool focused) {
    // Clearing on both changes cancels pending reminders on return and keeps repeated focus losses
    // from piling up duplicates.
    ClearAllLocalNotifications();
    if (!focused)
        AddCommonLocalNotifications(StringText("notify:nextday"), StringText("notify:thirdday"),
                                    StringText("notify:fourthday"));
}

}  // namespace slingball
