#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenMemory.h"

namespace engine {
namespace detail {
template <class T>
inline constexpr bool kIsStdFunction = false;
template <class Signature>
inline constexpr bool kIsStdFunction<std::function<Signature>> = true;
}  // namespace detail

// A callable kept in the tweens' own memory (TweenMemory), what tweens and sequences store their
// callbacks, getters and setters in: made from any callable, as std::function is, but a capture
// of any size costs no heap allocation once tweens have run. Move-only; empty when made from
// nullptr or from an empty std::function.
template <class Signature>
class TweenFunction;

template <class R, class... Args>
class TweenFunction<R(Args...)> {
public:
    TweenFunction() = default;
    TweenFunction(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) TweenFunction(F&& f) {
        using Callable = std::decay_t<F>;
        if constexpr (std::is_constructible_v<bool, const Callable&> && !std::is_class_v<Callable>)
            if (!f) return;  // a null function pointer
        if constexpr (detail::kIsStdFunction<Callable>)
            if (!f) return;  // an empty std::function
        void* room =
            detail::TweenMemory()->allocate(sizeof(Holder<Callable>), alignof(Holder<Callable>));
        mHolder = new (room) Holder<Callable>(std::forward<F>(f));
    }
    TweenFunction(TweenFunction&& other) noexcept
        : mHolder(std::exchange(other.mHolder, nullptr)) {}
    TweenFunction& operator=(TweenFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            mHolder = std::exchange(other.mHolder, nullptr);
        }
        return *this;
    }
    TweenFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    TweenFunction(const TweenFunction&) = delete;
    TweenFunction& operator=(const TweenFunction&) = delete;
    ~TweenFunction() { Reset(); }

    explicit operator bool() const { return mHolder != nullptr; }
    R operator()(Args... args) const { return mHolder->Call(std::forward<Args>(args)...); }

private:
    struct Base {
        virtual R Call(Args... args) = 0;
        // Destroys the holder and gives its block back.
        virtual void Free() = 0;

    protected:
        ~Base() = default;
    };
    template <class Callable>
    struct Holder final : Base {
        template <class F>
        explicit Holder(F&& f) : callable(std::forward<F>(f)) {}
        R Call(Args... args) override { return callable(std::forward<Args>(args)...); }
        void Free() override {
            this->~Holder();
            detail::TweenMemory()->deallocate(this, sizeof(Holder), alignof(Holder));
        }
        Callable callable;
    };

    void Reset() {
        // Cleared before the callable goes, so that a callable whose destruction reaches this
        // function again finds it empty.
        if (Base* holder = std::exchange(mHolder, nullptr)) holder->Free();
    }

    Base* mHolder = nullptr;
};

}  // namespace engine
