#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects, in order. Scenes are owned by the engine's
// SceneManager; keep a Ref<Scene> across frames.
class Scene : public Object {
public:
    explicit Scene(std::string name);
    ~Scene() override;

    const std::string& name() const { return mName; }
    bool isLoaded() const { return mLoaded; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return mRoots.size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class PrefabInstancer;
    friend void DontDestroyOnLoad(GameObject* object);
    friend class SceneManager;
    friend class Engine;

    std::string mName;
    bool mLoaded = true;
    std::vector<std::unique_ptr<GameObject>> mRoots;
};

}  // namespace engine
