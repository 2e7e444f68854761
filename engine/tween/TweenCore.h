#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenFunction.h"
#include "engine/tween/TweenMemory.h"

namespace engine {

// How a tween with several loops runs them: each from the start, forth and back, or each one
// continuing from where the last ended.
enum class LoopType { Restart, Yoyo, Incremental };

// What a tween is found and killed by: nothing, a text or an object's instance id.
using TweenId = std::variant<std::monostate, std::pmr::string, uint64_t>;

namespace detail {

class SequenceCore;

// The shared state behind a Tween handle: options, clock and what it animates. Game code never
// touches it; the manager, sequences and handles do.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Options.
    Ease ease = Ease::Unset;
    float overshoot = kDefaultEaseOvershoot;
    double delay = 0;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    TweenId id;
    Ref<Object> target;
    bool hasTarget = false;
    bool unscaled = false;
    bool relative = false;
    bool paused = false;
    TweenFunction<void()> onStart, onUpdate, onStepComplete, onComplete;

    // State.
    double elapsed = 0;  // on its own clock, delay included
    bool started = false;
    bool completed = false;
    bool killed = false;
    SequenceCore* parent = nullptr;

    bool IsAlive() const { return !killed && !completed; }
    bool TargetLost() const { return hasTarget && !target; }
    TweenCore& Root();

    // One loop, without the delay.
    virtual double LoopDuration() const = 0;
    // Delay and every loop; infinity for endless loops.
    double FullDuration() const;

    // Moves forward to `time` on its own clock: applies values, runs the callbacks of the points
    // passed in time order and completes at the end. Stops at once when its root is killed.
    void Goto(double time);
    // Jumps to the end (an endless tween to the end of its present loop), firing the callbacks
    // on the way and the completion; a tween whose target is gone just ends.
    void CompleteNow();
    // Drops every callback, getter and setter once the tween is over, so that a callback holding
    // a handle to its own tween leaves no cycle behind.
    virtual void Release();
    // Applies the values at `time` without any callback (backward runs of a yoyo sequence).
    virtual void Seek(double time);
    // Back to the start of the first loop, start values applied, ready to run again (a
    // restarting loop of the sequence that holds it).
    virtual void Rewind();

protected:
    // Captures the start values when the tween first runs.
    virtual void Startup() {}
    // Moves within the loops from the present position to (loopIndex, local).
    virtual void MoveTo(int loopIndex, double local, bool fireCallbacks);
    // Applies the value at `local` seconds of loop `loopIndex`.
    void ApplyLocal(int loopIndex, double local);
    // Applies the value at eased progress `p`; Incremental loops pass their loop index so the
    // value goes on from where the last loop ended.
    virtual void ApplyProgress(float p, int loopIndex) = 0;

    int mLoop = 0;
    double mLocal = 0;
    bool mLoopFresh = true;  // nothing of the present loop has run yet
};

// Arithmetic for the value types a tween can animate.
inline float TweenAdd(float a, float b) {
    return a + b;
}
inline float TweenSub(float a, float b) {
    return a - b;
}
inline float TweenScale(float a, float s) {
    return a * s;
}
inline Vector2 TweenAdd(const Vector2& a, const Vector2& b) {
    return a + b;
}
inline Vector2 TweenSub(const Vector2& a, const Vector2& b) {
    return a - b;
}
inline Vector2 TweenScale(const Vector2& a, float s) {
    return a * s;
}
inline Vector3 TweenAdd(const Vector3& a, const Vector3& b) {
    return a + b;
}
inline Vector3 TweenSub(const Vector3& a, const Vector3& b) {
    return a - b;
}
inline Vector3 TweenScale(const Vector3& a, float s) {
    return a * s;
}
inline Color TweenAdd(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline Color TweenSub(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color TweenScale(const Color& a, float s) {
    return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// A tween of one value between a start (read when the tween first runs) and an end, through a
// getter and a setter.
template <class T>
class ValueTween : public TweenCore {
public:
    TweenFunction<T()> getter;
    TweenFunction<void(const T&)> setter;
    T endValue{};
    double duration = 0;
    // Optional: the change from a start to the end (shortest rotations use it).
    TweenFunction<T(const T& start, const T& end)> changeFor;

    T startValue{};
    T change{};

    double LoopDuration() const override { return duration; }
    void Release() override {
        TweenCore::Release();
        getter = nullptr;
        setter = nullptr;
        changeFor = nullptr;
    }

protected:
    void Startup() override {
        startValue = getter ? getter() : T{};
        if (relative)
            change = endValue;
        else if (changeFor)
            change = changeFor(startValue, endValue);
        else
            change = TweenSub(endValue, startValue);
    }
    void ApplyProgress(float p, int loopIndex) override {
        if (setter)
            setter(TweenAdd(startValue, TweenScale(change, p + static_cast<float>(loopIndex))));
    }
};

// A move along the straight line to the end while the height follows `jumps` arcs of
// `power` above that line.
class JumpTween : public ValueTween<Vector3> {
public:
    float power = 0;
    int jumps = 1;

protected:
    void ApplyProgress(float p, int loopIndex) override;
};

// A timeline of tweens and callbacks.
class SequenceCore : public TweenCore {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  // or
        TweenFunction<void()> callback;
        double End() const { return tween ? start + tween->FullDuration() : start; }
    };

    SequenceCore() { ease = Ease::Linear; }

    std::pmr::vector<Item> items{std::pmr::polymorphic_allocator<Item>(TweenMemory())};
    double duration = 0;
    double lastInsert = 0;  // where Join puts the next tween

    double LoopDuration() const override { return duration; }

    // Adds a tween at `at`; false (with a logged reason) when it cannot be nested.
    bool Adopt(const std::shared_ptr<TweenCore>& child, const char* operation);
    void Shift(double by);

    void Seek(double time) override;
    void Rewind() override;
    void Release() override;

protected:
    void MoveTo(int loopIndex, double local, bool fireCallbacks) override;
    void ApplyProgress(float, int) override {}

private:
    // The timeline position of `local` seconds into loop `loopIndex` (ease and yoyo applied).
    double TimelineAt(int loopIndex, double local) const;
    // Runs the timeline from `from` to `to` (either direction): child tweens follow, callbacks
    // whose time is passed fire, all in time order. `includeFrom` also fires what sits exactly
    // at `from` (the start of a loop).
    void Run(double from, double to, bool includeFrom, bool fireCallbacks);
    void RewindChildren();
    bool Stopped() { return Root().killed; }
};

}  // namespace detail
}  // namespace engine
