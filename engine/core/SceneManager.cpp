/*
 * Opens and closes scenes on the current Engine, which holds the scene list, the active scene, the
 * builders and the queue of pending loads. A load asked for inside a frame is queued, and
 * ProcessSceneLoads hands it to LoadSceneNow once its frame has come. LoadSceneNow first clears
 * the open scenes for a Single load, then fills the new scene from a builder or from its asset,
 * and raises sceneLoaded last.
 */
#include "engine/core/SceneManager.h"

#include <filesystem>

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Scene* SceneManager::GetActiveScene() {
    return Engine::Current().mActiveScene;
}

void SceneManager::SetActiveScene(Scene* scene) {
    // A null or unloaded scene is ignored, so the active scene stays as it was.
    if (scene && scene->isLoaded()) Engine::Current().mActiveScene = scene;
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Engine& e = Engine::Current();
    if (!e.InFrame()) {
        e.LoadSceneNow(std::string(name), mode);
        return;
    }
    e.mPendingLoads.push_back({std::string(name), mode, nullptr, 0});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    Engine& e = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    // Loaded at the end of the next frame: a background load never completes in the frame that
    // asked for it.
    e.mPendingLoads.push_back({std::string(name), mode, op, Time::frameCount() + 1});
    return op;
}

void SceneManager::UnloadScene(std::string_view name) {
    Engine& e = Engine::Current();
    Scene* scene = GetSceneByName(name);
    if (!scene) return;
    // GetRootGameObjects returns a separate vector, so the loop does not depend on the scene's own
    // list staying unchanged.
    for (GameObject* root : scene->GetRootGameObjects()) Destroy(root);
    if (!e.InFrame()) e.FlushDestroys();
    scene->mLoaded = false;
    // Handlers get the scene with isLoaded() already false but the object still alive; the erase
    // below frees it.
    e.mSceneUnloaded.Invoke(scene);
    std::erase_if(e.mScenes, [scene](const auto& s) { return s.get() == scene; });
    // From here `scene` is only an address to compare, not to dereference.
    if (e.mActiveScene == scene)
        e.mActiveScene = e.mScenes.empty() ? nullptr : e.mScenes.front().get();
}

Scene* SceneManager::CreateScene(std::string name) {
    Engine& e = Engine::Current();
    e.mScenes.push_back(std::make_unique<Scene>(std::move(name)));
    Scene* scene = e.mScenes.back().get();
    if (!e.mActiveScene) e.mActiveScene = scene;
    return scene;
}

// Names need not be unique; the earliest opened match wins.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Engine::Current().mScenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool SceneManager::Exists(std::string_view name) {
    Engine& e = Engine::Current();
    std::error_code ec;
    // The error_code overload reports a file system failure as false instead of throwing.
    return e.mSceneBuilders.contains(name) || std::filesystem::is_regular_file(SceneFile(name), ec);
}

int SceneManager::sceneCount() {
    return static_cast<int>(Engine::Current().mScenes.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = Engine::Current().mScenes;
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index].get() : nullptr;
}

Scene* SceneManager::PersistentScene() {
    Engine& e = Engine::Current();
    // Kept outside mScenes, so a Single load does not clear it and sceneCount and GetSceneByName
    // do not see it.
    if (!e.mPersistent) e.mPersistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return e.mPersistent.get();
}

void SceneManager::RegisterBuilder(std::string name, Builder builder) {
    Engine::Current().mSceneBuilders[std::move(name)] = std::move(builder);
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Engine::Current().mSceneLoaded;
}

Event<Scene*>& SceneManager::sceneUnloaded() {
    return Engine::Current().mSceneUnloaded;
}

void Engine::ProcessSceneLoads() {
    // The queue is moved out first, so loads requested by handlers or builders during this pass
    // wait for the next one instead of growing the list being walked.
    auto pending = std::move(mPendingLoads);
    mPendingLoads.clear();
    for (auto& load : pending) {
        // An async load asked for in frame 10 carries 11: it is put back at the end of frame 10
        // and runs in frame 11. LoadScene queues 0, which never waits.
        if (Time::frameCount() < load.notBeforeFrame) {
            mPendingLoads.push_back(std::move(load));
            continue;
        }
        LoadSceneNow(load.name, load.mode);
        if (load.operation) {
            // Set before the event, so handlers already see isDone() as true.
            load.operation->mDone = true;
            load.operation->completed.Invoke(*load.operation);
        }
    }
}

void Engine::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Every open scene goes, with OnDestroy for its objects; survivors stay in theirs.
        {
            Lifecycle::DestroyBatch batch;
            for (auto& scene : mScenes)
                for (GameObject* root : scene->GetRootGameObjects()) Lifecycle::DestroyNow(*root);
        }
        for (auto& scene : mScenes) {
            scene->mLoaded = false;
            mSceneUnloaded.Invoke(scene.get());
        }
        mScenes.clear();
        mActiveScene = nullptr;
    }
    mScenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = mScenes.back().get();
    if (mode == LoadSceneMode::Single || !mActiveScene) mActiveScene = scene;

    if (auto builder = mSceneBuilders.find(name); builder != mSceneBuilders.end()) {
        // Objects the builder creates land in the new scene.
        Scene* previous = mActiveScene;
        // The previous scene is put back only for Additive; a Single load leaves the new one
        // active.
        mActiveScene = scene;
        builder->second(*scene);
        if (mode == LoadSceneMode::Additive && previous) mActiveScene = previous;
    } else {
        std::vector<std::unique_ptr<GameObject>> roots = BuildSceneObjects(name);
        for (auto& root : roots) {
            root->mScene = scene;
            scene->mRoots.push_back(std::move(root));
        }
        // All roots are in the scene before the first is activated, so activation code can find
        // its siblings. The count is fixed here: roots added meanwhile are not activated by this
        // loop, and the second bound covers a list that has shrunk.
        size_t count = scene->mRoots.size();
        for (size_t i = 0; i < count && i < scene->mRoots.size(); ++i) {
            GameObject& root = *scene->mRoots[i];
            if (root.activeSelf()) Lifecycle::Activate(root);
        }
    }
    mSceneLoaded.Invoke(scene, mode);
}

}  // namespace engine
