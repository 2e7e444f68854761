#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace slingball {

// Parses "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", "YYYY-MM-DDTHH:MM:SS" as local time, or with a
// trailing "Z" / "+HH:MM" / "-HH:MM" as that offset; seconds since the epoch. Only times that
// exist are accepted: years 0001 to 9999, days that the month has (29 February only in leap
// years), hours 00-23, minutes and seconds 00-59, offsets up to 14:00 either way, every field
// with exactly its two (or four) digits.
std::optional<std::time_t> ParseIsoTime(std::string_view text);

}  // namespace slingball
