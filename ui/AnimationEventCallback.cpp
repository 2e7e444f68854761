/*
 * Gives animation clips four methods to call by name: one passes the event on to subscribers, the
 * others hide, stop or destroy the object the component sits on.
 */
#include "ui/AnimationEventCallback.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace slingball {
namespace {

// The names are separate strings, so renaming a C++ method does not change what clips must call.
const engine::ComponentRegistration<AnimationEventCallback> kAnimationEventCallback(
    "AnimationEventCallback", [](auto& t) {
        t.Method("AminationEventCallback", &AnimationEventCallback::AminationEventCallback);
        t.Method("DisableSelf", &AnimationEventCallback::DisableSelf);
        t.Method("DisableAnimator", &AnimationEventCallback::DisableAnimator);
        t.Method("DestroySelf", &AnimationEventCallback::DestroySelf);
    });

}  // namespace

void AnimationEventCallback::AminationEventCallback() {
    if (!onAnimationEventCallback.Empty()) onAnimationEventCallback.Invoke();
}

void AnimationEventCallback::DisableSelf() {
    gameObject()->SetActive(false);
}

void AnimationEventCallback::DisableAnimator() {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

void AnimationEventCallback::DestroySelf() {
    // Keeps a repeated event from asking for the destruction twice.
    if (!gameObject()->IsDestroyed()) engine::Destroy(gameObject());
}

}  // namespace slingball
