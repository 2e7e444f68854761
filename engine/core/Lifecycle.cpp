/*
 * Runs the Awake, OnEnable, OnDisable and OnDestroy callbacks as objects are switched on, switched
 * off or destroyed, and frees what is destroyed. The flags mAwoken and mOnEnableCalled on each
 * component pair the calls, so a repeated transition does nothing. Destroying an object marks its
 * whole subtree, sends OnDisable through it, then OnDestroy, and only then unlinks it. Callbacks
 * may change the lists being walked, so those loops go by index and read the size again at each
 * step. The batch counter and its scene lists are shared without a lock.
 */
#include "engine/core/Lifecycle.h"

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Contract.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void Lifecycle::AwakeAndEnable(Component& c) {
    GameObject* go = c.mGameObject;
    if (c.mDestroyed) return;
    // Awake does not depend on mEnabled, so a disabled component still gets it. The flag is set
    // before the call, so coming back here from inside Awake cannot run it twice.
    if (!c.mAwoken) {
        c.mAwoken = true;
        Engine::Current().AddLive(c);
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled or destroyed the component or deactivated
    // its object.
    if (c.mEnabled && !c.mOnEnableCalled && !c.mDestroyed && go->activeInHierarchy()) {
        c.mOnEnableCalled = true;
        c.OnEnable();
    }
}

void Lifecycle::Disable(Component& c) {
    if (!c.mOnEnableCalled) return;
    c.mOnEnableCalled = false;
    c.OnDisable();
}

void Lifecycle::Activate(GameObject& go) {
    Ref<GameObject> self(&go);
    for (size_t i = 0; i < go.mComponents.size() && self; ++i) {
        if (!go.activeInHierarchy()) return;  // a callback deactivated it again
        AwakeAndEnable(*go.mComponents[i]);
    }
    // The handle is tested before the list is read, because a callback in a child may have freed
    // this object.
    for (size_t i = 0; self && i < go.mChildren.size(); ++i) {
        GameObject& child = *go.mChildren[i];
        if (child.mActiveSelf && !child.mDestroyed) Activate(child);
    }
}

// Pending invokes are left alone here, and only coroutines stop; invokes are cancelled on
// destruction. Without a current engine, OnDisable still runs.
void Lifecycle::Deactivate(GameObject& go) {
    Ref<GameObject> self(&go);
    Engine* engine = Engine::TryCurrent();
    for (size_t i = 0; self && i < go.mComponents.size(); ++i) {
        Component& c = *go.mComponents[i];
        Disable(c);
        if (engine) engine->Coroutines().StopAll(c);
    }
    for (size_t i = 0; self && i < go.mChildren.size(); ++i) {
        GameObject& child = *go.mChildren[i];
        if (child.mActiveSelf) Deactivate(child);
    }
}

void Lifecycle::MarkDestroyed(GameObject& go) {
    go.mDestroyed = true;
    for (auto& c : go.mComponents) c->mDestroyed = true;
    if (go.mTransform) go.mTransform->TellWatchers();
    for (auto& child : go.mChildren) MarkDestroyed(*child);
}

namespace {
int gBatchDepth = 0;
std::vector<Ref<Scene>> gScenesWithEmptySlots;
// The list's room between batches, so batches allocate nothing.
std::vector<Ref<Scene>> gSpareSceneList;

// A separate pass from NotifyOnDestroy, so every OnDisable in the subtree comes before the first
// OnDestroy.
void NotifyDestroy(GameObject& go) {
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component& c = *go.components()[i];
        Lifecycle::Disable(c);
    }
    for (size_t i = 0; i < go.children().size(); ++i) NotifyDestroy(*go.children()[i]);
}

void NotifyOnDestroy(GameObject& go, Engine* engine) {
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component& c = *go.components()[i];
        if (engine) {
            engine->Coroutines().StopAll(c);
            engine->Invokes().Cancel(c);
        }
        // A component that never woke gets no OnDestroy, just as it got no Awake.
        if (c.HasAwoken()) c.OnDestroy();
    }
    for (size_t i = 0; i < go.children().size(); ++i) NotifyOnDestroy(*go.children()[i], engine);
}
}  // namespace

void Lifecycle::DestroyNow(GameObject& go) {
    MarkDestroyed(go);
    Engine* engine = Engine::TryCurrent();
    if (go.IsLive()) {
        NotifyDestroy(go);
        NotifyOnDestroy(go, engine);
    }
    if (!go.mParent) {
        Scene* scene = go.mScene;
        if (!scene) return;  // a detached root is freed by its owner
        // Read before TakeRoot, which may itself leave a slot. If three roots of one scene go in a
        // batch, only the first finds no slots and lists the scene, so it is compacted once.
        const bool firstSlot = !scene->HasEmptySlots();
        std::unique_ptr<GameObject> doomed = scene->TakeRoot(go);
        if (gBatchDepth == 0)
            scene->CompactRoots();
        else if (doomed && firstSlot)
            gScenesWithEmptySlots.push_back(Ref<Scene>(scene));
        return;  // freed here, with its subtree
    }
    auto* owner = Transform::OwnerList(go);
    for (auto it = owner->begin(); it != owner->end(); ++it)
        if (it->get() == &go) {
            // Moved out before the erase, so the destructors run on return, when the list is whole
            // again.
            std::unique_ptr<GameObject> doomed = std::move(*it);
            owner->erase(it);
            return;  // freed here, with its subtree
        }
}

void Lifecycle::DestroyNow(Component& c) {
    GameObject* go = c.mGameObject;
    if (!SB_EXPECT(go->mTransform != &c,
                   "Destroy: a transform goes only with its object; destroy the object instead"))
        return;
    c.mDestroyed = true;
    if (go->IsLive()) {
        Disable(c);
        if (Engine* engine = Engine::TryCurrent()) {
            engine->Coroutines().StopAll(c);
            engine->Invokes().Cancel(c);
        }
        if (c.mAwoken) c.OnDestroy();
    }
    auto& list = go->mComponents;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            return;
        }
}

Lifecycle::DestroyBatch::DestroyBatch() {
    ++gBatchDepth;
}

Lifecycle::DestroyBatch::~DestroyBatch() {
    if (--gBatchDepth > 0) return;
    // The two lists trade buffers: the pending list takes over the spare one's room, and the
    // buffer just emptied becomes the next spare.
    std::vector<Ref<Scene>> scenes = std::move(gSpareSceneList);
    scenes.clear();
    scenes.swap(gScenesWithEmptySlots);
    // A scene destroyed during the batch leaves an empty handle, which is passed over.
    for (const Ref<Scene>& scene : scenes)
        if (scene) scene->CompactRoots();
    scenes.clear();
    gSpareSceneList = std::move(scenes);
}

}  // namespace engine
