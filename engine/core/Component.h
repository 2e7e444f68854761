#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/LiveList.h"
#include "engine/core/MethodArg.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class ComponentType;
class Collider2D;
class Collision2D;

// Base of every behaviour attached to a game object. Lifecycle, as the game assumes:
//   Awake       once, when the object is first active (inside Instantiate / AddComponent)
//   OnEnable    each time the component becomes active and enabled
//   Start       once, before its first Update (in the frame after activation at the latest)
//   Update / FixedUpdate / LateUpdate   every frame / fixed step, while active and enabled
//   OnDisable   when it stops being active and enabled (also before OnDestroy)
//   OnDestroy   when it goes, for every component that ran Awake
// Copies (Instantiate) are made with the copy constructor; state that must not be copied
// belongs in fields reset in Awake.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // The registered type of this component, or null for an unregistered class.
    const ComponentType* Type() const;
    // The frame and contact callbacks its type overrides (ComponentCallback bits; all of them
    // for an unregistered class), looked up once.
    uint16_t Callbacks() const;

    // Calls by registered method name, after `delay` seconds of game time (and then every
    // `rate` seconds). They keep running while the object is inactive and stop with the
    // component.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Runs `routine` up to its first wait now; it goes on across frames until it ends, is
    // stopped, the object is deactivated or the component destroyed.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, delivered after each physics step to the components of both objects.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnCollisionStay2D(Collision2D& collision) {}
    virtual void OnCollisionExit2D(Collision2D& collision) {}

    // Application notices, sent to every live component.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    // True from the moment Destroy was called on it or its object.
    bool IsDestroyed() const { return mDestroyed; }
    bool HasAwoken() const { return mAwoken; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class PrefabInstancer;

    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mOnEnableCalled = false;  // OnEnable ran without a matching OnDisable
    bool mDestroyed = false;
    bool mDestroyNotified = false;
    // Its slot in each of the engine's live lists (detail::LiveList), -1 where it has none.
    std::array<int32_t, detail::kLiveListCount> mLiveSlots{-1, -1, -1, -1, -1};
    struct KnownCallbacks {
        bool known = false;
        uint16_t bits = 0;
    };
    mutable NotCopied<KnownCallbacks> mCallbacks;
};

}  // namespace engine
