#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {

float Time::deltaTime() { return sInFixedStep ? sFixedDeltaTime : sDeltaTime; }

void Time::SetTimeScale(float scale) { sTimeScale = std::max(0.f, scale); }

void Time::SetFixedDeltaTime(float seconds) {
    sFixedDeltaTime = std::max(kMinimumFixedDeltaTime, seconds);
}

std::time_t Time::Now() {
    if (sWallPinned) return static_cast<std::time_t>(sWallBase + (sRealtime - sWallAtRealtime));
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    return now + static_cast<std::time_t>(sWallOffset);
}

void Time::PinWallClock(std::time_t at) {
    sWallPinned = true;
    sWallBase = static_cast<double>(at);
    sWallAtRealtime = sRealtime;
}

void Time::AdvanceWallClock(double seconds) {
    if (sWallPinned)
        sWallBase += seconds;
    else
        sWallOffset += seconds;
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
