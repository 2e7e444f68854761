#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

// A handle to a tween: what the DO... functions and Sequence::Create hand out. It shares the
// tween's state, so it never dangles: after the tween has completed or been killed it reports
// IsActive() false and its setters change nothing. Copies refer to the same tween. Options are
// meant to be set right after creation, before the tween's first frame (delay and loops also
// before it goes into a sequence):
//   DOMove(t, {0, 5, 0}, 1).SetEase(Ease::OutBack).SetId("intro").OnComplete([] { ... });
// A tween starts on the first tween step of the engine after its creation (after Update), reads
// its start value then, and runs on game time unless SetUpdate(true).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : mCore(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // By name ("OutBack", "InOutSine", "Linear"); an unknown name logs an error and keeps the
    // default.
    Tween& SetEase(std::string_view easeName);
    Tween& SetEase(Ease ease, float overshoot);
    // Waits `seconds` (on the tween's clock) before starting; inside a sequence it shifts the
    // tween within its slot.
    Tween& SetDelay(float seconds);
    // `loops` runs (-1: endless) of the given kind. Completion comes after the last.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The id that TweenManager::Kill and IsTweening find it by.
    Tween& SetId(std::string_view id);
    Tween& SetId(const Object* id);
    // The object the tween belongs to: when it is destroyed the tween ends silently, with no
    // further callbacks. The DO... shortcuts set it to what they animate.
    Tween& SetTarget(Object* target);
    // Unscaled (real) frame time instead of game time; nested tweens follow their sequence.
    Tween& SetUpdate(bool unscaled);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(TweenFunction<void()> fn);
    Tween& OnUpdate(TweenFunction<void()> fn);
    Tween& OnStepComplete(TweenFunction<void()> fn);
    // Runs once after the last loop; never for a killed tween.
    Tween& OnComplete(TweenFunction<void()> fn);
    Tween& Pause();
    Tween& Play();

    // Stops the tween. With `complete` it first jumps to its end (an endless one to the end of
    // its present loop), firing the callbacks on the way and OnComplete. A tween inside a
    // sequence is controlled by its sequence: killing it alone is refused.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool IsActive() const;
    bool IsPlaying() const { return IsActive() && !mCore->Root().paused; }
    bool IsComplete() const { return mCore && mCore->completed; }
    // Seconds of one loop, or of all loops and the delay (infinity when endless).
    float Duration(bool includeLoops = true) const;
    // Seconds run so far, delay included.
    float Elapsed() const { return mCore ? static_cast<float>(mCore->elapsed) : 0.f; }

    explicit operator bool() const { return IsActive(); }
    const std::shared_ptr<detail::TweenCore>& Core() const { return mCore; }

protected:
    std::shared_ptr<detail::TweenCore> mCore;
};

// A timeline of tweens, intervals and callbacks that runs as one tween (its own ease is Linear
// unless set). Tweens put into a sequence are controlled by it: its clock, its loops, its kill.
// Callbacks fire in time order, also when one frame passes several of them; a tween starting
// where another ends reads its start value after the other has finished.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start; everything else moves back by its duration.
    Sequence& Prepend(const Tween& tween);
    // At the same time as the last appended or inserted tween.
    Sequence& Join(const Tween& tween);
    // At `atSeconds` from the start.
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenFunction<void()> fn);
    Sequence& PrependCallback(TweenFunction<void()> fn);
    Sequence& InsertCallback(float atSeconds, TweenFunction<void()> fn);

private:
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);
    detail::SequenceCore* Seq() const;
};

}  // namespace engine
