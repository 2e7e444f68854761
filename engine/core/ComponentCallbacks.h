#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Collider2D;
class Collision2D;
class Component;

// The frame and contact callbacks of Component, one bit each: the engine calls a callback only
// on components whose type has its own version of it (the others' do nothing).
enum ComponentCallback : uint16_t {
    kTriggerEnter = 1 << 0,
    kTriggerStay = 1 << 1,
    kTriggerExit = 1 << 2,
    kCollisionEnter = 1 << 3,
    kCollisionStay = 1 << 4,
    kCollisionExit = 1 << 5,
    kUpdate = 1 << 6,
    kFixedUpdate = 1 << 7,
    kLateUpdate = 1 << 8,
    kAllComponentCallbacks = (1 << 9) - 1,
};

// The callbacks that T (or a class between Component and T) overrides. An inherited callback
// keeps Component's type for &T::callback; an override has another class, or is out of reach
// here (declared protected or private), and counts as one.
template <class T>
constexpr uint16_t ComponentCallbacksOf() {
    using TriggerFn = void (Component::*)(Collider2D&);
    using CollisionFn = void (Component::*)(Collision2D&);
    using FrameFn = void (Component::*)();
    uint16_t inherited = 0;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerFn>; })
        inherited |= kTriggerEnter;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerFn>; })
        inherited |= kTriggerStay;
    if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerFn>; })
        inherited |= kTriggerExit;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::OnCollisionEnter2D), CollisionFn>;
                  })
        inherited |= kCollisionEnter;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::OnCollisionStay2D), CollisionFn>;
                  })
        inherited |= kCollisionStay;
    if constexpr (requires {
                      requires std::is_same_v<decltype(&T::OnCollisionExit2D), CollisionFn>;
                  })
        inherited |= kCollisionExit;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Update), FrameFn>; })
        inherited |= kUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), FrameFn>; })
        inherited |= kFixedUpdate;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), FrameFn>; })
        inherited |= kLateUpdate;
    return static_cast<uint16_t>(kAllComponentCallbacks & ~inherited);
}

}  // namespace engine
