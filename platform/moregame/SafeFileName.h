#pragma once

#include <string_view>

namespace slingball {

// Whether a name that came from outside may become a file name in a folder of ours: not empty,
// at most 128 bytes, no path separator ('/', '\\'), no "..", no control character, not ".".
// Anything else could name a file outside the folder or one the system treats specially.
bool IsSafeFileName(std::string_view name);

}  // namespace slingball
