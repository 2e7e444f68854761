#pragma once

namespace engine {

class Component;
class GameObject;

// The lifecycle transitions shared by activation, instantiation and destruction (internal to
// the core).
class Lifecycle {
public:
    // The subtree became active in a live scene: Awake where not yet run, OnEnable where enabled.
    static void Activate(GameObject& object);
    // The subtree stopped being active: OnDisable where enabled, routines stopped.
    static void Deactivate(GameObject& object);
    static void AwakeAndEnable(Component& component);
    static void Disable(Component& component);
    // Marks the subtree destroyed so it gets no further calls.
    static void MarkDestroyed(GameObject& object);
    // OnDisable and OnDestroy over the subtree, then frees it.
    static void DestroyNow(GameObject& object);
    static void DestroyNow(Component& component);

    // While one is open, roots that DestroyNow frees leave empty slots in their scene's list,
    // closed once when the outermost batch ends: N destroys cost O(N), not O(N²). Code run
    // meanwhile sees the roots through the scene's accessors, which skip the slots.
    class DestroyBatch {
    public:
        DestroyBatch();
        ~DestroyBatch();
        DestroyBatch(const DestroyBatch&) = delete;
        DestroyBatch& operator=(const DestroyBatch&) = delete;
    };
};

}  // namespace engine
