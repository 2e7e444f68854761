#pragma once

#include <cstdint>

namespace engine::detail {

// The engine's lists of woken components (internal to the core), each in wake order: all of
// them, those not started yet, and those whose type has its own Update, FixedUpdate or
// LateUpdate. A frame phase walks only its own list.
enum LiveList : uint8_t {
    kAllLive,
    kNotStarted,
    kUpdating,
    kFixedUpdating,
    kLateUpdating,
    kLiveListCount
};

}  // namespace engine::detail
