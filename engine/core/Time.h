#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

// The frame's clocks, written by the engine and read by everyone.
//   game time    scaled by timeScale; physics, countdowns, Invoke, scaled waits and tweens
//   unscaled     frame time without the scale; unscaled tweens and real-time waits
//   real time    seconds since start-up from the injected clock
// Inside FixedUpdate and contact callbacks deltaTime is fixedDeltaTime.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime() { return sUnscaledDeltaTime; }
    static float time() { return static_cast<float>(sTime); }
    static double timeAsDouble() { return sTime; }
    static float unscaledTime() { return static_cast<float>(sUnscaledTime); }
    static double realtimeSinceStartup() { return sRealtime; }
    static float fixedDeltaTime() { return sFixedDeltaTime; }
    static float timeScale() { return sTimeScale; }
    static int64_t frameCount() { return sFrameCount; }
    static bool inFixedTimeStep() { return sInFixedStep; }

    // Negative scales are refused (kept at 0).
    static void SetTimeScale(float scale);
    // Held at a small minimum so that 0.02 × 0 never makes an endless loop of zero-length steps.
    static void SetFixedDeltaTime(float seconds);

    static constexpr float kMaximumDeltaTime = 1.f / 3.f;
    static constexpr float kMinimumFixedDeltaTime = 0.0001f;

    // The local wall-clock date and time the game sees (seconds since the epoch). Real by
    // default; the headless runner pins it (--now) and moves it (advance-clock), and it then
    // advances with the frame clock. It stays within the years 1 to 9999: advances beyond stop
    // there.
    static std::time_t Now();
    static constexpr std::time_t kEarliestWallTime = -62135596800;  // 0001-01-01T00:00:00Z
    static constexpr std::time_t kLatestWallTime = 253402300799;    // 9999-12-31T23:59:59Z
    static void PinWallClock(std::time_t at);
    static void AdvanceWallClock(double seconds);

private:
    friend class Engine;
    static void Reset();

    static inline float sDeltaTime = 0;
    static inline float sUnscaledDeltaTime = 0;
    static inline double sTime = 0;
    static inline double sUnscaledTime = 0;
    static inline double sRealtime = 0;
    static inline float sFixedDeltaTime = 0.02f;
    static inline float sTimeScale = 1;
    static inline int64_t sFrameCount = 0;
    static inline bool sInFixedStep = false;
    static inline bool sWallPinned = false;
    static inline double sWallBase = 0;        // pinned epoch seconds
    static inline double sWallAtRealtime = 0;  // realtime when pinned
    static inline double sWallOffset = 0;      // advance-clock offsets on the real wall clock
};

}  // namespace engine
