#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Collider2D;
class Collision2D;
class Component;

// The contact callbacks of Component, one bit each: the physics delivers a kind of contact
// only to components whose type has its own version of that callback.
enum ContactCallback : uint8_t {
    kTriggerEnter = 1 << 0,
    kTriggerStay = 1 << 1,
    kTriggerExit = 1 << 2,
    kCollisionEnter = 1 << 3,
    kCollisionStay = 1 << 4,
    kCollisionExit = 1 << 5,
    kAllContactCallbacks = (1 << 6) - 1,
};

// The callbacks that T (or a class between Component and T) overrides. An inherited callback
// keeps Component's type for &T::callback; an override has another class, or is out of reach
// here (declared protected or private), and counts as one.
template <class T>
constexpr uint8_t ContactCallbacksOf() {
    using TriggerFn = void (Component::*)(Collider2D&);
    using CollisionFn = void (Component::*)(Collision2D&);
    uint8_t inherited = 0;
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
    return static_cast<uint8_t>(kAllContactCallbacks & ~inherited);
}

}  // namespace engine
