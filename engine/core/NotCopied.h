#pragma once

#include <utility>

namespace engine {

// Run-time state of a component that a copy (Instantiate) must not take over: a copy starts
// from a default value, and assigning one leaves the value as it was.
template <class T>
struct NotCopied {
    T value{};
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

}  // namespace engine
