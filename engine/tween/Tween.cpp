/*
 * Implements the handles through which callers configure, stop and build tweens; the state sits in
 * the shared core. Setters do nothing on an empty handle and return the handle for chaining.
 * Sequence methods write items with start times counted from the start of the timeline and keep
 * two cursors: duration, where Append puts the next tween, and lastInsert, where Join does. Tweens
 * first pass through Adopt, intervals and callbacks through CanEdit, and both refuse once the
 * sequence has started.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (mCore) mCore->ease = ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view easeName) {
    if (auto ease = EaseFromName(easeName)) return SetEase(*ease);
    Log::Error("Tween::SetEase: unknown ease '" + std::string(easeName) + "'");
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (mCore) {
        mCore->ease = ease;
        mCore->overshoot = overshoot;
    }
    return *this;
}

namespace {
// A sequence lays out its tweens when they are added, so their length is fixed from then on.
bool LengthCanChange(const std::shared_ptr<detail::TweenCore>& core, const char* operation) {
    // An empty handle or a started tween is refused silently; only a tween already in a sequence
    // logs an error.
    if (!core || core->started) return false;
    if (core->parent) {
        Log::Error(std::string("Tween::") + operation +
                   ": set it before the tween goes into its sequence");
        return false;
    }
    return true;
}
}  // namespace

Tween& Tween::SetDelay(float seconds) {
    // NaN and infinity leave the delay as it was, and negative values become 0.
    if (LengthCanChange(mCore, "SetDelay") && std::isfinite(seconds))
        mCore->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!LengthCanChange(mCore, "SetLoops")) return *this;
    // Any negative count becomes -1, the endless mark, and 0 becomes one run.
    mCore->loops = loops < 0 ? -1 : std::max(loops, 1);
    mCore->loopType = type;
    return *this;
}

Tween& Tween::SetId(std::string_view id) {
    // The text is copied into a string on the tween memory, so the caller's view need not outlive
    // the call. It replaces an object id set earlier.
    if (mCore) mCore->id.emplace<std::pmr::string>(id, detail::TweenMemory());
    return *this;
}

Tween& Tween::SetId(const Object* id) {
    if (mCore) {
        // Keeps the object's instance id, not the pointer; null clears the id.
        if (id)
            mCore->id = id->GetInstanceID();
        else
            mCore->id = std::monostate{};
    }
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (mCore) {
        mCore->target = target;
        mCore->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (mCore) mCore->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Startup belongs to the first frame, so a change after that is ignored.
    if (mCore && !mCore->started) mCore->relative = relative;
    return *this;
}

Tween& Tween::OnStart(TweenFunction<void()> fn) {
    if (mCore) mCore->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(TweenFunction<void()> fn) {
    if (mCore) mCore->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(TweenFunction<void()> fn) {
    if (mCore) mCore->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(TweenFunction<void()> fn) {
    if (mCore) mCore->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::Pause() {
    if (mCore) mCore->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (mCore) mCore->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    if (!mCore || !mCore->IsAlive()) return;
    if (mCore->parent) {
        Log::Error("Tween::Kill: a tween inside a sequence is controlled by its sequence");
        return;
    }
    if (complete) mCore->CompleteNow();
    // After a jump to the end completed is set and killed keeps its value, so the tween counts as
    // complete. Without the jump it is marked killed here.
    mCore->killed = mCore->killed || !mCore->completed;
}

bool Tween::IsActive() const {
    // Stopping a sequence marks its root, not each nested tween, so a nested one has to ask the
    // root.
    return mCore && mCore->IsAlive() && !mCore->Root().killed;
}

float Tween::Duration(bool includeLoops) const {
    if (!mCore) return 0;
    return static_cast<float>(includeLoops ? mCore->FullDuration() : mCore->LoopDuration());
}

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : Tween(std::move(core)) {}

Sequence Sequence::Create() {
    auto core = detail::MakeTweenCore<detail::SequenceCore>();
    if (TweenManager* manager = TweenManager::Current())
        manager->Add(core);
    else
        Log::Error("Sequence::Create: no engine is running; the sequence will never run");
    return Sequence(core);
}

detail::SequenceCore* Sequence::Seq() const {
    // The cast holds because a Sequence is built either empty or from a SequenceCore.
    return static_cast<detail::SequenceCore*>(mCore.get());
}

Sequence& Sequence::Append(const Tween& tween) {
    detail::SequenceCore* seq = Seq();
    // Adopt comes before the length is read because it cuts endless loops to one, which keeps
    // FullDuration finite.
    if (!seq || !seq->Adopt(tween.Core(), "Append")) return *this;
    // With duration 2, a tween of 0.5 delay and two loops of 1 second starts at 2 and moves
    // duration to 4.5; a Join after it starts at 2 as well.
    seq->items.push_back({seq->duration, tween.Core(), {}});
    seq->lastInsert = seq->duration;
    seq->duration += tween.Core()->FullDuration();
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    detail::SequenceCore* seq = Seq();
    if (!seq || !seq->Adopt(tween.Core(), "Prepend")) return *this;
    seq->Shift(tween.Core()->FullDuration());
    // The front place matters besides the time: items at the same time are handled in list order
    // on a forward run.
    seq->items.insert(seq->items.begin(), {0, tween.Core(), {}});
    seq->lastInsert = 0;
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    detail::SequenceCore* seq = Seq();
    if (!seq || !seq->Adopt(tween.Core(), "Join")) return *this;
    seq->items.push_back({seq->lastInsert, tween.Core(), {}});
    // Only a tween that runs past the end lengthens the timeline: with lastInsert 2 and duration
    // 3, a 2-second tween gives 4. lastInsert stays, so several joins share one start.
    seq->duration = std::max(seq->duration, seq->lastInsert + tween.Core()->FullDuration());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    detail::SequenceCore* seq = Seq();
    if (!seq || !seq->Adopt(tween.Core(), "Insert")) return *this;
    // A time that is not finite counts as 0, like a negative one.
    const double at = std::isfinite(atSeconds) ? std::max(0.f, atSeconds) : 0.0;
    seq->items.push_back({at, tween.Core(), {}});
    seq->lastInsert = at;
    seq->duration = std::max(seq->duration, at + tween.Core()->FullDuration());
    return *this;
}

namespace {
bool CanEdit(detail::SequenceCore* seq, const char* operation) {
    if (!seq) return false;
    if (seq->started) {
        Log::Error(std::string("Sequence::") + operation +
                   ": the sequence is already running; build it before its first frame");
        return false;
    }
    return true;
}

double Seconds(float s) {
    return std::isfinite(s) ? std::max(0.f, s) : 0.0;
}
}  // namespace

Sequence& Sequence::AppendInterval(float seconds) {
    // lastInsert stays on the last tween, so a Join after the interval still starts together with
    // that tween.
    if (CanEdit(Seq(), "AppendInterval")) Seq()->duration += Seconds(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (CanEdit(Seq(), "PrependInterval")) Seq()->Shift(Seconds(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(TweenFunction<void()> fn) {
    // Takes no time: a tween appended next gets the same start but a later place in the list, so
    // the callback fires before that tween starts.
    if (CanEdit(Seq(), "AppendCallback"))
        Seq()->items.push_back({Seq()->duration, {}, std::move(fn)});
    return *this;
}

Sequence& Sequence::PrependCallback(TweenFunction<void()> fn) {
    // Nothing shifts: the callback goes to time 0, ahead of the items already there.
    if (CanEdit(Seq(), "PrependCallback"))
        Seq()->items.insert(Seq()->items.begin(), {0, {}, std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenFunction<void()> fn) {
    if (!CanEdit(Seq(), "InsertCallback")) return *this;
    const double at = Seconds(atSeconds);
    Seq()->items.push_back({at, {}, std::move(fn)});
    // A callback placed past the end stretches the timeline so that it is reached.
    Seq()->duration = std::max(Seq()->duration, at);
    return *this;
}

}  // namespace engine
