#pragma once

#include <limits>

namespace engine {

// a + b, held at the int range's ends instead of overflowing (saved counters: a coin count at
// INT_MAX plus a reward once wrapped to a negative balance).
constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace engine
