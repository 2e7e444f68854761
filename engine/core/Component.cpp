/*
 * Ties a component to its object and its engine. Changes of the enabled flag run the lifecycle
 * hooks through Lifecycle, while timed calls and coroutines are handed to the current engine
 * together with the component they belong to. A component without an object has no transform,
 * counts as inactive and cannot start routines.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

// Only the enabled flag is taken over here; the owner, the awoken, started and destroyed flags and
// the live slots begin at their defaults, so a copy goes through its own lifecycle.
Component::Component(const Component& other) : Object(other), mEnabled(other.mEnabled) {}

Component::~Component() {
    if (Engine* engine = Engine::TryCurrent()) engine->ForgetLive(*this);
}

Transform* Component::transform() const {
    return mGameObject ? mGameObject->transform() : nullptr;
}

const std::string& Component::name() const {
    // Returned by reference, so the string must outlive the call.
    static const std::string kNone;
    return mGameObject ? mGameObject->name() : kNone;
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // Here only the flag changes and no hook runs.
    if (!mGameObject || !mGameObject->IsLive() || !mGameObject->activeInHierarchy() || mDestroyed)
        return;
    if (enabled)
        Lifecycle::AwakeAndEnable(*this);
    else
        Lifecycle::Disable(*this);
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && !mDestroyed && mGameObject && mGameObject->activeInHierarchy();
}

const ComponentType* Component::Type() const {
    // typeid gives the most derived type only once construction has finished. Inside a base
    // constructor it names that base, and Callbacks would then remember the wrong bits for good.
    return ComponentRegistry::Find(typeid(*this));
}

uint16_t Component::Callbacks() const {
    if (!mCallbacks->known) {
        const ComponentType* type = Type();
        mCallbacks->bits = type ? type->callbacks : kAllComponentCallbacks;
        mCallbacks->known = true;
    }
    return mCallbacks->bits;
}

void Component::Invoke(std::string_view method, float delay) {
    // The rate of -1 marks a call that does not repeat.
    Engine::Current().Invokes().Add(*this, method, delay, -1);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    Engine::Current().Invokes().Add(*this, method, delay, rate);
}

void Component::CancelInvoke() {
    Engine::Current().Invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view method) {
    Engine::Current().Invokes().Cancel(*this, method);
}

bool Component::IsInvoking() const {
    return Engine::Current().Invokes().IsPending(*this);
}

bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().Invokes().IsPending(*this, method);
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    // An inactive object cannot start routines (a disabled component on an active one can).
    if (!mGameObject || !mGameObject->IsLive() || !mGameObject->activeInHierarchy() || mDestroyed) {
        Log::Error("StartCoroutine: '" + name() + "' is inactive; the routine was not started");
        return 0;
    }
    return Engine::Current().Coroutines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
    Engine::Current().Coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Engine::Current().Coroutines().StopAll(*this);
}

}  // namespace engine
