#include "engine/tween/TweenMemory.h"

namespace engine::detail {

std::pmr::memory_resource* TweenMemory() {
    // Never destroyed: tween handles kept in statics release their state after every other
    // static has gone.
    static auto* memory = new std::pmr::unsynchronized_pool_resource();
    return memory;
}

}  // namespace engine::detail
