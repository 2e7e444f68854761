#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/MethodArg.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// Whether a message nobody receives is a fault worth a log line (RequireReceiver), or a call
// to whoever happens to be there (DontRequireReceiver: optional effect and follower objects).
enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A node of the scene tree: a name, tag, layer, own active flag, a Transform and components.
// The scene owns root objects, an object owns its children and components; everyone else keeps
// a Ref. An object with no scene is a template (a loaded prefab): its components never run.
class GameObject : public Object {
public:
    // A new active object at the root of the active scene (or under `parent`).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a transform of a registered Transform subtype (e.g. "RectTransform").
    static GameObject* Create(std::string name, const ComponentType& transformType,
                              Transform* parent = nullptr);
    // A template object outside every scene (prefab building, tests).
    static std::unique_ptr<GameObject> CreateDetached(std::string name,
                                                      const ComponentType* transformType = nullptr);

    ~GameObject() override;

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    bool activeSelf() const { return mActiveSelf; }
    // Active itself and every object above it; kept until this object or one above it is
    // switched or moved.
    bool activeInHierarchy() const;
    // Activation runs Awake/OnEnable (or OnDisable) over the affected part of the subtree.
    void SetActive(bool active);

    Transform* transform() const { return mTransform; }
    GameObject* parent() const { return mParent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return mChildren; }
    // The scene this object belongs to (its root's), or null for a template.
    Scene* scene() const;
    // Part of a loaded scene, so its components run.
    bool IsLive() const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AttachComponent(std::make_unique<T>()));
    }
    Component* AddComponent(const ComponentType& type);
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : mChildren)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->mParent)
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    using ComponentList =
        std::vector<std::unique_ptr<Component>, ObjectAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return mComponents; }

    // Calls `method` on every component of this object that registered it, in order; those a
    // handler destroys meanwhile are skipped. True when some component took the call. With
    // RequireReceiver, an unknown name is logged once per object name and method.
    bool SendMessage(std::string_view method, const MethodArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // The first active object of that name in the open scenes; a path "a/b" is walked from a
    // root object named "a".
    static GameObject* Find(std::string_view nameOrPath);

    bool IsDestroyed() const { return mDestroyed; }
    // True while the engine runs a frame callback of one of its components.
    bool CallbacksRunning() const { return mCallbacksRunning > 0; }

private:
    friend class Transform;
    friend class CallbackScope;
    friend class Scene;
    friend class Lifecycle;
    friend class Engine;
    friend class PrefabInstancer;
    friend class PrefabBuilder;
    friend void DontDestroyOnLoad(GameObject* object);

    explicit GameObject(std::string name);
    // Places a detached object under `parent`, or at the root of the active scene.
    static GameObject* Adopt(std::unique_ptr<GameObject> owned, Transform* parent);
    // Drops the kept activeInHierarchy of this object and of everything below it (after a
    // switch or a move).
    void ForgetActiveState();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (auto& child : mChildren) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    // activeInHierarchy as last worked out: -1 unknown, else 0 or 1. An object holds an answer
    // only while its parent does, so forgetting stops at an object that holds none.
    mutable int8_t mActiveInHierarchy = -1;
    bool mDestroyed = false;
    int mCallbacksRunning = 0;
    Transform* mTransform = nullptr;
    GameObject* mParent = nullptr;
    Scene* mScene = nullptr;    // set on root objects only
    ComponentList mComponents;  // [0] is the transform
    std::vector<std::unique_ptr<GameObject>> mChildren;
};

template <class T>
T* Component::GetComponent() const {
    return mGameObject ? mGameObject->GetComponent<T>() : nullptr;
}

namespace detail {
template <class T>
T* RefTargetOn(GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject>)
        return go;
    else if constexpr (std::is_same_v<T, Transform>)
        return go->transform();
    else
        return go->GetComponent<T>();
}
}  // namespace detail

// Destroys the object (its children too) or component at the end of the frame, or after
// `delay` seconds of game time. It still answers until then; afterwards every Ref is empty.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
// Destroys at once. Refused (a broken contract) while a frame callback of the object, or of an
// object below it, is running: use Destroy there.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

// A copy of `original` (a template or a scene object) with its children and components;
// references inside the original point into the copy. Placed under `parent` keeping the
// original's local placement, or at the root of the active scene. Awake and OnEnable of the
// copy have run when it returns (if it is active).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// The same at a world position and rotation.
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// A detached copy (for building templates).
std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

// Calls `method` with `text` on the components of the first active object named `objectName`
// (how the platform host reports back). False when no such object exists.
bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text);

// Moves a root object to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
