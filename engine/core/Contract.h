#pragma once

#include <string_view>

namespace engine {

// What a broken contract does: stop the program at the fault, or log what to do instead and let
// the caller go on with a safe value. Debug builds stop; release builds log.
enum class ContractMode { Stop, Log };

class Contract {
public:
    // Reports a broken contract; `instead` says what the caller should do instead. Returns only
    // in the Log mode.
    static void Broken(std::string_view condition, std::string_view instead, const char* file,
                       int line);
    static ContractMode Mode();
    // Returns the mode before. Tests switch to Log to see the line a release build writes.
    static ContractMode SetMode(ContractMode mode);
};

}  // namespace engine

// A checked contract: true when `cond` holds. When it does not, a debug build stops here, and a
// release build logs `instead` and yields false so that the caller returns a safe value:
//     if (!SB_EXPECT(scene, "create an engine before placing objects")) return nullptr;
#define SB_EXPECT(cond, instead) \
    (static_cast<bool>(cond) ||  \
     (::engine::Contract::Broken(#cond, (instead), __FILE__, __LINE__), false))
