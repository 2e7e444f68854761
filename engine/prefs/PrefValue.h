#pragma once

#include <string>
#include <variant>

namespace engine {

// The kind a key was last written as; stored in the "kind" column.
enum class PrefKind { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
};

}  // namespace engine
