/*
 * Reports contracts that SB_EXPECT found broken: the message is logged first, then the program
 * aborts in Stop mode or returns to the caller in Log mode.
 */
#include "engine/core/Contract.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
#ifdef NDEBUG
ContractMode gMode = ContractMode::Log;
#else
ContractMode gMode = ContractMode::Stop;
#endif

std::string_view FileName(std::string_view path) {
    // "engine/core/Log.cpp" becomes "Log.cpp"; a path without a forward slash is kept whole.
    size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

void Contract::Broken(std::string_view condition, std::string_view instead, const char* file,
                      int line) {
    Log::Error("Contract broken: " + std::string(instead) + " [" + std::string(condition) + " at " +
               std::string(FileName(file)) + ":" + std::to_string(line) + "]");
    if (gMode == ContractMode::Stop) std::abort();
}

ContractMode Contract::Mode() {
    return gMode;
}

ContractMode Contract::SetMode(ContractMode mode) {
    // Handing back the old mode lets a caller restore it afterwards.
    ContractMode before = gMode;
    gMode = mode;
    return before;
}

}  // namespace engine
