#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// The progress of a scene loaded in the background; done after the frame in which it loaded.
class AsyncOperation {
public:
    bool isDone() const { return mDone; }
    float progress() const { return mDone ? 1.f : 0.f; }
    // Raised once, when the scene is loaded.
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    friend class Engine;
    bool mDone = false;
};

// Loads, unloads and finds scenes. A scene is built from the asset "Scenes/<name>" (a scene
// JSON) or from a builder registered in code under its name. Loads asked for during a frame
// happen at the end of that frame, where changing the tree is safe; outside a frame at once.
class SceneManager {
public:
    using Builder = std::function<void(Scene& into)>;

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);

    // Single replaces every open scene (objects that survive loads stay); Additive opens on top.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same in the background: loaded at the end of the next frame at the earliest.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadScene(std::string_view name);
    // An empty scene, created at once and made active when there was none.
    static Scene* CreateScene(std::string name);

    static Scene* GetSceneByName(std::string_view name);
    // True when LoadScene(name) has something to build: a registered builder or a scene asset.
    static bool Exists(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene of objects that survive loads (created on first use).
    static Scene* PersistentScene();

    // A scene made by code instead of an asset (placeholders, tests).
    static void RegisterBuilder(std::string name, Builder builder);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

}  // namespace engine
