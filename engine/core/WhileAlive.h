#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

// A callback bound to `owner`: it calls `fn(*owner, args...)` while the owner exists and does
// nothing once it has gone (a callback with a result then yields a default one). For callbacks
// that may outlive what they call: tween completions, ad results, state sections.
template <class T, class F>
auto WhileAlive(T* owner, F fn) {
    return [owner = Ref<T>(owner), fn = std::move(fn)](auto&&... args) mutable {
        using Result = std::invoke_result_t<F&, T&, decltype(args)...>;
        if (T* object = owner.Get()) return fn(*object, std::forward<decltype(args)>(args)...);
        if constexpr (!std::is_void_v<Result>) return Result{};
    };
}

}  // namespace engine
