/*
 * Builds the object tree and runs the operations on it: placing, switching, messaging, finding,
 * copying and destroying. An object is first made detached, then Adopt hands its ownership to a
 * parent or to the active scene, and Lifecycle::Activate follows only if it ends up live and
 * active. The active state is worked out on demand and kept, so a switch or a move has to forget
 * it. Destroy queues its work with the engine, while DestroyImmediate acts at once and is refused
 * while callbacks run.
 */
#include "engine/core/GameObject.h"

#include <array>
#include <cstddef>
#include <memory_resource>
#include <set>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Contract.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabInstancer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : mName(std::move(name)) {}

// Components are popped one by one because vector::clear promises no order. The transform sits in
// slot 0, so it outlives the others.
GameObject::~GameObject() {
    // Children first, then components in reverse order, the transform last.
    mChildren.clear();
    while (!mComponents.empty()) mComponents.pop_back();
}

namespace {
// Falls back to a plain Transform when the type is null, has no create function or makes something
// else, so the caller gets a transform in every case. Ownership is released only after the cast
// has succeeded; a wrong component is freed here.
std::unique_ptr<Transform> MakeTransform(const ComponentType* type) {
    if (type && type->create) {
        std::unique_ptr<Component> c = type->create();
        if (dynamic_cast<Transform*>(c.get()))
            return std::unique_ptr<Transform>(static_cast<Transform*>(c.release()));
        Log::Error("GameObject: '" + type->name + "' is not a transform type");
    }
    return std::make_unique<Transform>();
}
}  // namespace

// Sets up what the rest of the class relies on: mTransform is set, the transform points back to
// its object, and it fills slot 0 of mComponents. The raw pointer is taken before the move, which
// empties t.
std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name,
                                                       const ComponentType* transformType) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    std::unique_ptr<Transform> t = MakeTransform(transformType);
    go->mTransform = t.get();
    t->mGameObject = go.get();
    go->mComponents.push_back(std::move(t));
    return go;
}

// Transform itself must be registered before the first call, since the lookup result is
// dereferenced directly.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Create(std::move(name), *ComponentRegistry::Find(typeid(Transform)), parent);
}

GameObject* GameObject::Create(std::string name, const ComponentType& transformType,
                               Transform* parent) {
    GameObject* go = Adopt(CreateDetached(std::move(name), &transformType), parent);
    if (go && go->IsLive() && go->activeInHierarchy()) Lifecycle::Activate(*go);
    return go;
}

// Takes ownership. Without a parent or an active scene the object is freed on return and the
// caller gets null. Only the parent branch forgets the active state: an answer kept while detached
// ignored the new parent, whereas a root's answer depends on its own flag alone. Activation is
// left to the caller, which may still have to set the position.
GameObject* GameObject::Adopt(std::unique_ptr<GameObject> owned, Transform* parent) {
    GameObject* go = owned.get();
    if (parent) {
        go->mParent = parent->gameObject();
        go->transform()->InvalidateWorld();
        go->ForgetActiveState();
        parent->gameObject()->mChildren.push_back(std::move(owned));
    } else {
        Scene* scene = SceneManager::GetActiveScene();
        if (!SB_EXPECT(scene, "create an engine (it opens a scene) before placing objects"))
            return nullptr;
        go->mScene = scene;
        scene->mRoots.push_back(std::move(owned));
    }
    return go;
}

// Asking the parent fills its kept answer too, so one call can settle the whole chain above. An
// object that is itself switched off stores 0 without asking; that stays right whatever changes
// above it, so ForgetActiveState may stop short of it.
bool GameObject::activeInHierarchy() const {
    if (mActiveInHierarchy < 0)
        mActiveInHierarchy = mActiveSelf && (!mParent || mParent->activeInHierarchy());
    return mActiveInHierarchy == 1;
}

void GameObject::ForgetActiveState() {
    if (mActiveInHierarchy < 0) return;
    mActiveInHierarchy = -1;
    for (const auto& child : mChildren) child->ForgetActiveState();
}

// Only roots store mScene, so moving a root to another scene takes its whole subtree along without
// touching the children.
Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (go->mParent) go = go->mParent;
    return go->mScene;
}

bool GameObject::IsLive() const {
    Scene* s = scene();
    return s && s->isLoaded();
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    bool parentActive = !mParent || mParent->activeInHierarchy();
    mActiveSelf = active;
    ForgetActiveState();
    // Under an inactive parent the effective state is false before and after the switch, so only
    // the flag is stored. The flag is changed and the kept state forgotten before Lifecycle runs,
    // so callbacks that ask see the new state.
    if (!parentActive || !IsLive() || mDestroyed) return;
    if (active)
        Lifecycle::Activate(*this);
    else
        Lifecycle::Deactivate(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Error("AddComponent: '" + type.name + "' cannot be created by name");
        return nullptr;
    }
    return AttachComponent(type.create());
}

// Takes ownership; a refused transform is freed on return. The component is linked and stored
// before AwakeAndEnable, so its callbacks can already reach the object and be found through
// GetComponent.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!SB_EXPECT(!dynamic_cast<Transform*>(component.get()),
                   "AttachComponent: an object has exactly one transform; pass the transform "
                   "type to GameObject::Create instead"))
        return nullptr;
    Component* c = component.get();
    c->mGameObject = this;
    mComponents.push_back(std::move(component));
    if (IsLive() && activeInHierarchy() && !mDestroyed) Lifecycle::AwakeAndEnable(*c);
    return c;
}

bool GameObject::SendMessage(std::string_view method, const MethodArg& arg,
                             SendMessageOptions options) {
    // The receivers are chosen first: a handler may add or destroy components, or destroy this
    // object (at once when no frame is running), so each is looked up again before its call.
    // The list lives on the stack unless the object has over eight components: a message
    // allocates nothing (animation events send one every few frames).
    using Receiver = std::pair<Ref<Component>, const MethodInfo*>;
    alignas(Receiver) std::array<std::byte, 8 * sizeof(Receiver)> room;
    std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
    std::pmr::vector<Receiver> receivers(&arena);
    // Reserving once matters: a monotonic buffer does not reuse what a growing vector gives up, so
    // growth would use up the stack room early.
    receivers.reserve(mComponents.size());
    for (const auto& c : mComponents) {
        const ComponentType* type = c->Type();
        const MethodInfo* fn = type && !c->IsDestroyed() ? type->FindMethod(method) : nullptr;
        if (fn) receivers.emplace_back(Ref<Component>(c.get()), fn);
    }
    for (auto& [ref, fn] : receivers)
        if (Component* c = ref.Get(); c && !c->IsDestroyed()) (*fn)(*c, arg);
    // Counts the components chosen, even if a handler destroyed one before its turn. The handlers
    // may have destroyed this object, so members are read below only when the list is empty and no
    // handler has run.
    const bool received = !receivers.empty();
    if (!received && options == SendMessageOptions::RequireReceiver) {
        static std::set<std::string, std::less<>> reported;
        std::string key = mName + "." + std::string(method);
        if (reported.insert(key).second)
            Log::Error("SendMessage: no component of '" + mName + "' has a method '" +
                       std::string(method) + "'");
    }
    return received;
}

namespace {
GameObject* FindByPath(GameObject& root, std::string_view rest) {
    Transform* t = root.transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
}

// Depth-first, the object before its children. An inactive or destroyed object hides its whole
// subtree, so a hit reached from a root is active all the way up.
GameObject* FindActiveByName(GameObject& go, std::string_view name) {
    if (!go.activeSelf() || go.IsDestroyed()) return nullptr;
    if (go.name() == name) return &go;
    for (auto& child : go.children())
        if (GameObject* found = FindActiveByName(*child, name)) return found;
    return nullptr;
}
}  // namespace

// "Door" matches at any depth, "/Door" only a root, and "Level/Door/Handle" is split at the first
// slash into the root "Level" and the path "Door/Handle". The persistent scene is searched last.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    // The roots are walked in place (nothing changes them during the search), so a search
    // allocates nothing.
    auto search = [&](const Scene& scene) -> GameObject* {
        for (const auto& owned : scene.mRoots) {
            GameObject* root = owned.get();
            if (!root || root->IsDestroyed()) continue;
            if (slash != std::string_view::npos) {
                if (root->name() != nameOrPath.substr(0, slash) || !root->activeSelf()) continue;
                GameObject* found = FindByPath(*root, nameOrPath.substr(slash + 1));
                // The steps below the root were not checked for active flags here, so the hit is
                // tested against its whole chain.
                if (found && found->activeInHierarchy()) return found;
            } else if (GameObject* found = FindActiveByName(*root, nameOrPath)) {
                if (!rooted || found == root) return found;
            }
        }
        return nullptr;
    };
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (GameObject* found = search(*SceneManager::GetSceneAt(i))) return found;
    if (Scene* persistent = SceneManager::PersistentScene()) return search(*persistent);
    return nullptr;
}

// ---- Destroy, Instantiate -------------------------------------------------------------------

void Destroy(GameObject* object, float delay) {
    if (!object) return;
    Engine::Current().QueueDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
    if (!component) return;
    if (component == component->transform()) {
        Log::Error("Destroy: a transform cannot be destroyed; destroy its object instead");
        return;
    }
    Engine::Current().QueueDestroy(component, delay);
}

namespace {
// The whole subtree is checked because destroying an object destroys its children too, and a
// running callback would return into a freed component.
bool CallbacksRunningIn(const GameObject& go) {
    if (go.CallbacksRunning()) return true;
    for (const auto& child : go.children())
        if (CallbacksRunningIn(*child)) return true;
    return false;
}

constexpr const char* kUseDestroy =
    "DestroyImmediate: the object's callbacks are running; use Destroy, which takes effect at "
    "the end of the frame";
}  // namespace

void DestroyImmediate(GameObject* object) {
    if (!object || !SB_EXPECT(!CallbacksRunningIn(*object), kUseDestroy)) return;
    Lifecycle::DestroyNow(*object);
}

void DestroyImmediate(Component* component) {
    if (!component || !SB_EXPECT(!component->gameObject()->CallbacksRunning(), kUseDestroy)) return;
    Lifecycle::DestroyNow(*component);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    Vector3 worldPos = original.transform()->position();
    Quaternion worldRot = original.transform()->rotation();
    GameObject* go = PrefabInstancer::Place(original, parent);
    if (!go) return nullptr;
    // Placement comes before activation, so Awake and OnEnable see the final position. For an
    // unrotated, unscaled root original at x = 5 and such a parent at x = 10, the copy lands at x
    // = 15, or at 5 with worldPositionStays.
    if (worldPositionStays) go->transform()->SetPositionAndRotation(worldPos, worldRot);
    if (go->IsLive() && go->activeInHierarchy()) Lifecycle::Activate(*go);
    return go;
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    GameObject* go = PrefabInstancer::Place(original, parent);
    if (!go) return nullptr;
    go->transform()->SetPositionAndRotation(position, rotation);
    if (go->IsLive() && go->activeInHierarchy()) Lifecycle::Activate(*go);
    return go;
}

std::unique_ptr<GameObject> CloneDetached(const GameObject& original) {
    return PrefabInstancer::Clone(original);
}

// True means the object was found, not that a component took the call; a missing method is only
// logged by the member function.
bool SendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
    GameObject* target = GameObject::Find(objectName);
    if (!target) {
        Log::Error("SendMessage: no object named '" + std::string(objectName) + "' for '" +
                   std::string(method) + "'");
        return false;
    }
    target->SendMessage(method, MethodArg(std::string(text)));
    return true;
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Error("DontDestroyOnLoad only works for root objects ('" + object->name() + "')");
        return;
    }
    Scene* persistent = SceneManager::PersistentScene();
    Scene* from = object->scene();
    if (!from || from == persistent) return;
    auto& roots = from->mRoots;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == object) {
            // Ownership is taken out before the erase, which would otherwise delete the object.
            // The erase also invalidates the iterator, hence the return straight after the move.
            std::unique_ptr<GameObject> owned = std::move(*it);
            roots.erase(it);
            object->mScene = persistent;
            persistent->mRoots.push_back(std::move(owned));
            return;
        }
}

}  // namespace engine
