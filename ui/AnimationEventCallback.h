#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace slingball {

// The hook through which a panel's animations call back into code: events placed in a clip
// call these methods by name on the animator's object.
class AnimationEventCallback : public engine::Component {
public:
    using OnAnimationEventCallback = engine::Event<>;

    // Raised by the animation event "AminationEventCallback".
    OnAnimationEventCallback onAnimationEventCallback;

    AnimationEventCallback() = default;
    // A copy starts without subscribers: they belong to the code that subscribed to the
    // original.
    AnimationEventCallback(const AnimationEventCallback& other) : engine::Component(other) {}

    // Raises onAnimationEventCallback if it has subscribers. (The name is the one the
    // animation assets call.)
    void AminationEventCallback();
    // Hides its object.
    void DisableSelf();
    // Switches off the object's animator.
    void DisableAnimator();
    // Destroys its object (at the end of the frame).
    void DestroySelf();
};

}  // namespace slingball
