#include "engine/core/ObjectMemory.h"

namespace engine {

std::pmr::memory_resource* ObjectMemory() {
    if constexpr (!kObjectMemoryRecycles) return std::pmr::new_delete_resource();
    // Blocks up to 64 KiB are kept (the default stops at 4 KiB, below some components). Never
    // destroyed: objects and handles held in statics are released after every other static.
    static auto* memory = new std::pmr::synchronized_pool_resource(
        std::pmr::pool_options{.max_blocks_per_chunk = 0, .largest_required_pool_block = 1 << 16});
    return memory;
}

}  // namespace engine
