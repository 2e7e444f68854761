#pragma once

#include <memory>
#include <memory_resource>

namespace engine::detail {

// The memory of tweens, sequences, their timelines, ids and callbacks: blocks are kept by size
// and handed out again, so starting tweens takes nothing from the heap once as many of that
// shape have been alive at once before. Main thread only, like every tween operation. It lives
// for the whole program: a handle may outlive every engine.
std::pmr::memory_resource* TweenMemory();

// A new tween state of type T in that memory.
template <class T>
std::shared_ptr<T> MakeTweenCore() {
    return std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(TweenMemory()));
}

}  // namespace engine::detail
