#pragma once

#include <memory>
#include <string>
#include <unordered_map>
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
    size_t rootCount() const { return mRoots.size() - mEmptySlots; }

    // Takes `root` out of the list, leaving its slot empty (the other roots keep their places)
    // until CompactRoots; null when it is not a root of this scene. Repeated takes cost O(1)
    // each, so a batch of N destroys stays linear.
    std::unique_ptr<GameObject> TakeRoot(GameObject& root);
    // Closes the empty slots, keeping the order of the roots.
    void CompactRoots();
    bool HasEmptySlots() const { return mEmptySlots > 0; }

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
    // Where each root stood, built on the second take since the last compaction; checked before
    // use, since other changes of the list may shift it.
    std::unordered_map<const GameObject*, size_t> mRootSlots;
    size_t mEmptySlots = 0;
};

}  // namespace engine
