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
};

}  // namespace engine
