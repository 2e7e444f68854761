#pragma once

#include <memory>
#include <memory_resource>

#include "engine/core/ObjectMemory.h"

namespace engine::detail {

// The memory of tweens, sequences, their timelines, ids and callbacks: the engine's recycling
// memory (ObjectMemory), so starting tweens takes nothing from the heap once as many of that
// shape have been alive at once before.
inline std::pmr::memory_resource* TweenMemory() {
    return ObjectMemory();
}

// A new tween state of type T in that memory.
template <class T>
std::shared_ptr<T> MakeTweenCore() {
    return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(TweenMemory()));
}

}  // namespace engine::detail
