#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace slingball {

// The scene switch through a loading screen. GotoScene opens the loading scene on top of the
// current one; its component (a subclass of this one) survives the loads, covers the screen
// (Enter), replaces every scene by the blank scene and then by the next scene, uncovers (Exit)
// and goes away.
class LoadingScene : public engine::Component {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view kLoadingSceneName = "LoadingScene";
    static constexpr std::string_view kBlankSceneName = "LoadingBlankScene";

    // A scene switch is running.
    static inline bool Loading = false;
    // The scene the running switch opens.
    static inline std::string NextScene;

    // Starts the switch to `nextSceneName` through the scene `loadingSceneName`. Ignored while
    // a switch runs; a scene that does not exist (either of them) is an error in the log and
    // the current scene goes on.
    static void GotoScene(const std::string& nextSceneName, std::string_view loadingSceneName);

    // Survives scene loads, runs Init, then Enter with the loader routine as its callback.
    void Awake() override;

protected:
    // Finds the parts of the loading screen.
    virtual void Init() = 0;
    // Covers the screen, then calls `callback`.
    virtual void Enter(Callback callback) = 0;
    // Uncovers the screen, then calls `callback`.
    virtual void Exit(Callback callback) = 0;

private:
    engine::Coroutine Loader();
    engine::Coroutine LoadAlone(std::string_view sceneName);
};

}  // namespace slingball
