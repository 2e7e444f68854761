#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace slingball {

// Parses "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", "YYYY-MM-DDTHH:MM:SS" as local time, or with a
// trailing "Z" / "+HH:MM" / "-HH:MM" as that offset; seconds since the epoch.
std::optional<std::time_t> ParseIsoTime(std::string_view text);

}  // namespace slingball
