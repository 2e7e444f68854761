#include "game/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace slingball {

void LoadingScene::GotoScene(const std::string& nextSceneName, std::string_view loadingSceneName) {
    if (Loading) return;
    for (std::string_view scene : {std::string_view(nextSceneName), loadingSceneName}) {
        if (!engine::SceneManager::Exists(scene)) {
            engine::Log::Error("LoadingScene: no scene '" + std::string(scene) +
                               "'; the current scene goes on");
            return;
        }
    }
    Loading = true;
    NextScene = nextSceneName;
    engine::SceneManager::LoadScene(loadingSceneName, engine::LoadSceneMode::Additive);
}

void LoadingScene::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    Init();
    Enter([this] { StartCoroutine(Loader()); });
}

engine::Coroutine LoadingScene::Loader() {
    // The blank scene first, so the previous scene's assets can go before the next one loads.
    co_await LoadAlone(kBlankSceneName);
    co_await LoadAlone(NextScene);
    Exit([this] {
        engine::Destroy(gameObject());
        Loading = false;
    });
}

engine::Coroutine LoadingScene::LoadAlone(std::string_view sceneName) {
    auto operation = engine::SceneManager::LoadSceneAsync(sceneName);
    // The predicate captures a plain pointer: GCC 12 destroys the temporaries of a co_await
    // expression twice, which a captured shared pointer does not survive.
    const engine::AsyncOperation* loading = operation.get();
    co_await engine::WaitUntil([loading] { return loading->isDone(); });
}

}  // namespace slingball
