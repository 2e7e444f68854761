#pragma once

#include <chrono>

namespace engine {

// The source of real time for the frame loop: the steady clock in a window, a virtual clock that
// the headless runner and tests advance by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed start; never decreases.
    virtual double Now() const = 0;
};

class RealClock : public Clock {
public:
    RealClock() : mStart(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    }

private:
    std::chrono::steady_clock::time_point mStart;
};

class VirtualClock : public Clock {
public:
    double Now() const override { return mNow; }
    void Advance(double seconds) { mNow += seconds; }

private:
    double mNow = 0;
};

}  // namespace engine
