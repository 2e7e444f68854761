#pragma once

#include <ctime>
#include <optional>

#include "tests/support/ScopedEnv.h"

namespace testing_support {

// Reads local times in `zone` (a TZ value such as "UTC") for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : mTz(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone() {
        mTz.reset();
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> mTz;
};

}  // namespace testing_support
