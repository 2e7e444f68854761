#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace slingball {

// One process-wide instance of the component T, created on first use on its own object
// ("(singleton) " + the type's name) that survives scene loads. Once the instance has been
// destroyed (at exit) `Instance()` hands out nothing and `applicationIsQuitting()` is true, so
// components that unsubscribe on their own destruction can skip the access.
//
// T derives from Singleton<T>; an OnDestroy override must call Singleton<T>::OnDestroy().
// T's registered name (ComponentRegistration) is the name of its object.
// The lock is re-entrant: T's Awake runs inside the creation and may itself ask for T (or for
// another singleton that asks for T); such a call finds the instance being created.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(sLock);
        if (engine::Engine::Generation() != sGeneration) {
            // A new engine (a test starting over) begins a new life for every singleton.
            sGeneration = engine::Engine::Generation();
            sInstance = nullptr;
            sApplicationIsQuitting = false;
        }
        if (sApplicationIsQuitting || !engine::Engine::TryCurrent()) return nullptr;
        if (!sInstance) {
            sInstance = FindExisting();
            if (!sInstance) {
                engine::GameObject* go = engine::GameObject::Create("(singleton) " + TypeName());
                engine::DontDestroyOnLoad(go);
                sInstance = go->AddComponent<T>();
            }
        }
        return sInstance.Get();
    }

    static bool applicationIsQuitting() {
        return sApplicationIsQuitting && sGeneration == engine::Engine::Generation();
    }

protected:
    void OnDestroy() override {
        if (sInstance.Get() == static_cast<T*>(this)) sApplicationIsQuitting = true;
    }

private:
    static std::string TypeName() {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(typeid(T));
        return type ? type->name : typeid(T).name();
    }

    static T* FindExisting() {
        auto search = [](engine::Scene* scene) -> T* {
            if (!scene) return nullptr;
            for (engine::GameObject* root : scene->GetRootGameObjects())
                if (T* found = root->GetComponentInChildren<T>(true)) return found;
            return nullptr;
        };
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            if (T* found = search(engine::SceneManager::GetSceneAt(i))) return found;
        return search(engine::SceneManager::PersistentScene());
    }

    static inline engine::Ref<T> sInstance;
    static inline std::recursive_mutex sLock;
    static inline bool sApplicationIsQuitting = false;
    static inline uint64_t sGeneration = 0;
};

}  // namespace slingball
