#pragma once

#include <cstddef>
#include <memory_resource>

namespace engine {

// The memory of engine objects (game objects, components), of their weak-handle anchors, of
// the lists they own and of event subscriptions: blocks are kept by size and handed out again, so
// copying a template takes nothing from the heap once as many objects of those sizes have been
// alive at once before. Nothing of the objects themselves is kept: each is built and destroyed as
// usual. Safe from any thread; it lives for the whole program, as handles kept in statics may
// outlive every engine.
std::pmr::memory_resource* ObjectMemory();

// Whether ObjectMemory keeps blocks. Not under AddressSanitizer: there it passes every block to
// the heap, so a use of a destroyed object is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kObjectMemoryRecycles = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kObjectMemoryRecycles = false;
#else
inline constexpr bool kObjectMemoryRecycles = true;
#endif
#else
inline constexpr bool kObjectMemoryRecycles = true;
#endif

// A stateless allocator on ObjectMemory, for the containers an object owns.
template <class T>
struct ObjectAllocator {
    using value_type = T;

    ObjectAllocator() = default;
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>&) {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(ObjectMemory()->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        ObjectMemory()->deallocate(p, n * sizeof(T), alignof(T));
    }
    friend bool operator==(const ObjectAllocator&, const ObjectAllocator&) { return true; }
};

}  // namespace engine
