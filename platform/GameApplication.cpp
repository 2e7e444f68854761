#include "platform/GameApplication.h"

#include <filesystem>

#include "config/StringTemplate.h"
#include "core/SampleSound2D.h"
#include "core/Sound2DKey2AudioProxy.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"

namespace slingball {
namespace {

using engine::Log;

const engine::ComponentRegistration<GameApplication> kGameApplication(
    "GameApplication", [](auto& t) { t.template Base<QxApplicationImp>(); });

// Stands in for the loading scene until the scene flow supplies one: opens the next scene alone,
// then makes the first accesses that the game scene makes on opening (the central game state and
// the skill registry) and goes away.
class PlaceholderLoadingScene : public engine::Component {
public:
    std::string nextScene;

    void Start() override {
        engine::DontDestroyOnLoad(gameObject());
        engine::SceneManager::LoadScene(nextScene);
        mLoadFrame = engine::Time::frameCount();
    }

    void Update() override {
        if (mLoadFrame < 0 || engine::Time::frameCount() <= mLoadFrame) return;
        GameManager::Instance();
        SkillManager::Instance();
        mLoadFrame = -1;
        engine::Destroy(gameObject());
    }

private:
    int64_t mLoadFrame = -1;
};

const engine::ComponentRegistration<PlaceholderLoadingScene> kPlaceholderLoadingScene(
    "PlaceholderLoadingScene");

// Opens `next` through the scene `loading`, which is opened on top of the current scenes and
// does the switch.
void GotoScene(const std::string& next, std::string_view loading) {
    std::filesystem::path asset =
        engine::Resources::Root() / ("Scenes/" + std::string(loading) + ".scene.json");
    if (!std::filesystem::is_regular_file(asset)) {
        engine::SceneManager::RegisterBuilder(std::string(loading), [next](engine::Scene&) {
            engine::GameObject* go = engine::GameObject::Create("LoadingScene");
            go->AddComponent<PlaceholderLoadingScene>()->nextScene = next;
        });
    }
    engine::SceneManager::LoadScene(loading, engine::LoadSceneMode::Additive);
}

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
    return go->AddComponent<GameApplication>();
}

GameApplication* GameApplication::StartProgram() {
    // Made on demand before the program started: its creation has run, only the switch is due.
    if (GameApplication* existing = sInstance.Get()) {
        existing->GotoStartupScene();
        return existing;
    }
    sStartingProgram = true;
    GameApplication* app = Instance();
    sStartingProgram = false;
    return app;
}

void StartGame() {
    GameApplication::StartProgram();
}

void GameApplication::Awake() {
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
    if (sStartingProgram) GotoStartupScene();
}

void GameApplication::OnDestroy() {
    if (sInstance.Get() == this) sInstance.Reset();
}

void GameApplication::GotoStartupScene() {
    if (StartupScene.empty()) return;
    GotoScene(StartupScene, kLoadingScene);
}

void GameApplication::OnApplicationFocus(bool focused) {
    ClearAllLocalNotifications();
    if (!focused)
        AddCommonLocalNotifications(StringText("notify:nextday"), StringText("notify:thirdday"),
                                    StringText("notify:fourthday"));
}

}  // namespace slingball
