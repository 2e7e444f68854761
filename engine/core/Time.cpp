#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

float Time::deltaTime() {
    return sInFixedStep ? sFixedDeltaTime : sDeltaTime;
}

void Time::SetTimeScale(float scale) {
    sTimeScale = std::max(0.f, scale);
}

void Time::SetFixedDeltaTime(float seconds) {
    sFixedDeltaTime = std::max(kMinimumFixedDeltaTime, seconds);
}

namespace {

// An advance of 1e300 s once overflowed the conversion to time_t; now the clock stops at the end
// of the range.
constexpr double kEarliestWallSeconds = static_cast<double>(Time::kEarliestWallTime);
constexpr double kLatestWallSeconds = static_cast<double>(Time::kLatestWallTime);

double ClampWallSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    return std::clamp(seconds, kEarliestWallSeconds, kLatestWallSeconds);
}

}  // namespace

std::time_t Time::Now() {
    if (sWallPinned)
        return static_cast<std::time_t>(
            ClampWallSeconds(sWallBase + (sRealtime - sWallAtRealtime)));
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    return static_cast<std::time_t>(ClampWallSeconds(static_cast<double>(now) + sWallOffset));
}

void Time::PinWallClock(std::time_t at) {
    sWallPinned = true;
    sWallBase = ClampWallSeconds(static_cast<double>(at));
    sWallAtRealtime = sRealtime;
}

void Time::AdvanceWallClock(double seconds) {
    // Each sum is clamped so that a huge advance and its undoing both land in range.
    const double span = kLatestWallSeconds - kEarliestWallSeconds;
    const double step = std::isnan(seconds) ? 0 : std::clamp(seconds, -span, span);
    if (sWallPinned)
        sWallBase = ClampWallSeconds(sWallBase + step);
    else
        sWallOffset = std::clamp(sWallOffset + step, -span, span);
}

void Time::Reset() {
    sDeltaTime = sUnscaledDeltaTime = 0;
    sTime = sUnscaledTime = sRealtime = 0;
    sFixedDeltaTime = 0.02f;
    sTimeScale = 1;
    sFrameCount = 0;
    sInFixedStep = false;
    sWallPinned = false;
    sWallBase = sWallAtRealtime = sWallOffset = 0;
}

}  // namespace engine
