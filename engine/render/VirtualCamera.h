#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// A place the real camera can be: the camera brain moves the main camera to the live virtual
// camera, the one with the highest priority among the active ones (on a tie, the one enabled
// last). With a follow target the virtual camera keeps itself at the target's position +
// followOffset (smoothed over `damping` seconds, 0 = rigid). An orthographicSize above 0 sets
// the camera's size while live. A CameraNoise on the same object shakes it.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Vector3 followOffset{0, 0, 0};
    float damping = 0;
    float orthographicSize = 0;

    // Where it puts the camera now (x, y; its own position plus noise).
    Vector2 CameraPosition() const;
    // Whether it is the live one of the rig.
    bool IsLive() const;
    uint64_t ActivationOrder() const { return mActivationOrder; }

    // The live one of `cameras` (highest priority, then most recently enabled), or null.
    template <class List>
    static VirtualCamera* SelectLive(const List& cameras) {
        VirtualCamera* best = nullptr;
        for (const auto& ref : cameras) {
            VirtualCamera* c = ref.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (!best || c->priority > best->priority ||
                (c->priority == best->priority && c->mActivationOrder > best->mActivationOrder))
                best = c;
        }
        return best;
    }

    // Moves towards the follow target; the render system calls this once a frame.
    void UpdateFollow(float unscaledDeltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t mActivationOrder = 0;
    bool mSnapped = false;  // placed on its target since it was enabled
};

}  // namespace engine
