/*
 * Rejects a name at the first rule it breaks; even "a..b" fails, since ".." is refused anywhere.
 */
#include "platform/moregame/SafeFileName.h"

namespace slingball {

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == ".") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        // As a signed char, a UTF-8 byte would be negative and fall below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

}  // namespace slingball
