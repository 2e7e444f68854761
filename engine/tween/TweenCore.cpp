/*
 * Advances tweens in time: turns elapsed time into a loop, a place in that loop and an eased
 * progress, and fires the callbacks met on the way. Goto plays with callbacks, Seek places a
 * started tween silently, and both go through Locate and MoveTo. A plain tween applies its value
 * once, for the loop it lands in, while a sequence works loop by loop over its items and drives
 * its children with the same Goto and Seek. A kill is read from the root, so the flag is tested
 * again after callbacks, which may stop the whole tree.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory_resource>
#include <vector>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
// Float frame times summed over many frames miss exact ends by this much.
constexpr double kEndEpsilon = 1e-6;
// Loops one step may run through at most, so a tiny loop and a long frame cannot hang a frame.
constexpr int kMaxLoopsPerStep = 10000;

// Endless loops count as INT_MAX, which keeps the loop index within int.
int LoopCount(int loops) {
    return loops < 0 ? INT_MAX : std::max(loops, 1);
}

// Where `body` seconds (after the delay) fall: loop index and seconds into that loop.
void Locate(double body, double loopDuration, int loops, bool atEnd, int& loopIndex,
            double& local) {
    if (atEnd) {
        loopIndex = LoopCount(loops) - 1;
        local = loopDuration;
    } else if (loopDuration <= 0) {
        // There is no length to divide by, so an endless tween with empty loops stays in loop 0.
        loopIndex = 0;
        local = 0;
    } else {
        double index = std::floor(body / loopDuration);
        // Limited before the cast to int, which could overflow otherwise. With three loops of 1
        // second, body 2.5 gives index 2 and local 0.5.
        index = std::min(index, static_cast<double>(LoopCount(loops) - 1));
        loopIndex = static_cast<int>(std::max(index, 0.0));
        local = std::clamp(body - loopIndex * loopDuration, 0.0, loopDuration);
    }
}
}  // namespace

TweenCore& TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

double TweenCore::FullDuration() const {
    // Tested first, so an endless tween is infinite even when one loop has no length.
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop.
    return delay + LoopDuration() * LoopCount(loops);
}

void TweenCore::Goto(double time) {
    if (!IsAlive() || Root().killed) return;
    const double full = FullDuration();
    const bool finishing = time >= full - kEndEpsilon;
    // Snapping to the full length gives exact end values in spite of rounding in the summed time.
    if (finishing) time = full;
    elapsed = time;
    const double body = time - delay;
    // Still in the delay: elapsed is kept, but Startup and onStart wait.
    if (body < 0) return;
    if (!started) {
        started = true;
        Startup();
        if (onStart) {
            onStart();
            if (Root().killed) return;
        }
    }
    int loopIndex;
    double local;
    Locate(body, LoopDuration(), loops, finishing, loopIndex, local);
    MoveTo(loopIndex, local, true);
    if (Root().killed) return;
    if (onUpdate) {
        onUpdate();
        if (Root().killed) return;
    }
    if (finishing) {
        // MoveTo reports only loops it leaves, so the last one is reported here: three loops give
        // two calls there and one here. completed is set first, so IsComplete is already true
        // inside these callbacks.
        completed = true;
        if (onStepComplete) {
            onStepComplete();
            if (Root().killed) return;
        }
        if (onComplete) onComplete();
    }
}

void TweenCore::CompleteNow() {
    if (!IsAlive()) return;
    if (TargetLost()) {
        killed = true;
        return;
    }
    // Makes the present loop the last one: at loop index 4, loops becomes 5 and FullDuration is
    // finite.
    if (loops < 0) loops = mLoop + 1;
    Goto(FullDuration());
}

void TweenCore::Release() {
    // A function that captured a handle to its own tween would keep the core alive; clearing it
    // breaks that ring.
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
}

void TweenCore::Seek(double time) {
    // A tween that has not started has applied nothing that would need moving.
    if (!started) return;
    const double full = FullDuration();
    const bool atEnd = time >= full - kEndEpsilon;
    elapsed = std::min(time, full);
    int loopIndex;
    double local;
    Locate(std::max(0.0, elapsed - delay), LoopDuration(), loops, atEnd, loopIndex, local);
    MoveTo(loopIndex, local, false);
    // Cleared again when time moves back before the end, so a sequence can play the tween once
    // more.
    completed = atEnd;
}

void TweenCore::Rewind() {
    completed = false;
    elapsed = 0;
    mLoop = 0;
    mLocal = 0;
    mLoopFresh = true;
    // started stays set, so the next run does not call Startup or onStart again.
    if (started) ApplyLocal(0, 0);
}

void TweenCore::MoveTo(int loopIndex, double local, bool fireCallbacks) {
    if (fireCallbacks && onStepComplete) {
        // Going from loop 0 to 3 fires three times. The cap limits the calls, not the loop
        // reached.
        const int crossed = std::min(loopIndex - mLoop, kMaxLoopsPerStep);
        for (int i = 0; i < crossed; ++i) {
            onStepComplete();
            if (Root().killed) return;
        }
    }
    mLoop = loopIndex;
    mLocal = local;
    mLoopFresh = false;
    ApplyLocal(loopIndex, local);
}

void TweenCore::ApplyLocal(int loopIndex, double local) {
    const double d = LoopDuration();
    // A loop without length counts as being at its end.
    float t = d > 0 ? static_cast<float>(std::clamp(local / d, 0.0, 1.0)) : 1.f;
    // Flipped before the ease, so the way back retraces the same curve: with InQuad, a quarter
    // into loop 1, t is 0.75 and p is 0.5625.
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1 - t;
    const float p = EvaluateEase(ease, t, overshoot);
    ApplyProgress(p, loopType == LoopType::Incremental ? loopIndex : 0);
}

void JumpTween::ApplyProgress(float p, int loopIndex) {
    Vector3 v = startValue + change * (p + static_cast<float>(loopIndex));
    // The jumps share p equally: with jumps 2, p 0.25 gives f 0.5 and the full height power, and
    // at p 0.5 f is 0, back on the straight path.
    const float phase = p * static_cast<float>(std::max(jumps, 1));
    float f = phase - std::floor(phase);
    // Beyond either end, as when a Back ease overshoots, the arc stays flat; f alone would begin
    // another jump there.
    if (phase <= 0 || phase >= static_cast<float>(std::max(jumps, 1))) f = 0;
    v.y += power * 4 * f * (1 - f);
    if (setter) setter(v);
}

bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& child, const char* operation) {
    const auto report = [operation](const char* fault) {
        Log::Error(std::string("Sequence::") + operation + ": " + fault);
    };
    if (started) {
        report("the sequence is already running; build it before its first frame");
        return false;
    }
    if (!child) {
        report("an empty tween handle");
        return false;
    }
    if (child->parent || child->started || !child->IsAlive()) {
        report("the tween is already running, finished or in another sequence");
        return false;
    }
    // An outermost sequence has no parent and so passes the test above. If A holds B, appending A
    // to B is caught here, because the walk from B upwards meets A.
    for (TweenCore* p = this; p; p = p->parent)
        if (p == child.get()) {
            report("a sequence cannot contain itself");
            return false;
        }
    if (child->loops < 0) {
        report("a tween with endless loops cannot be nested; it runs one loop");
        child->loops = 1;
    }
    // Set only after the tests, so a refused tween can still run alone.
    child->parent = this;
    return true;
}

void SequenceCore::Shift(double by) {
    // Starts, end and lastInsert move together, so gaps stay the same and a later Join still meets
    // its tween.
    for (Item& item : items) item.start += by;
    duration += by;
    lastInsert += by;
}

double SequenceCore::TimelineAt(int loopIndex, double local) const {
    const double d = duration;
    if (d <= 0) return 0;
    const bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    // Linear keeps exact times so that callbacks sit exactly where they were put.
    if (ease == Ease::Linear) return backward ? d - local : local;
    double u = std::clamp(local / d, 0.0, 1.0);
    if (backward) u = 1 - u;
    // The clamp keeps curves that leave 0..1, such as Back, on the timeline. With duration 4 and
    // InQuad, local 2 gives u 0.5 and position 1.
    return std::clamp(static_cast<double>(EvaluateEase(ease, static_cast<float>(u), overshoot)),
                      0.0, 1.0) *
           d;
}

void SequenceCore::MoveTo(int loopIndex, double local, bool fireCallbacks) {
    int guard = 0;
    while (mLoop < loopIndex) {
        // Plays the rest of the present loop before moving on, so its items are not jumped over.
        Run(TimelineAt(mLoop, mLocal), TimelineAt(mLoop, duration), mLoopFresh, fireCallbacks);
        if (Stopped()) return;
        mLoopFresh = false;
        if (fireCallbacks && onStepComplete) {
            onStepComplete();
            if (Stopped()) return;
        }
        ++mLoop;
        mLocal = 0;
        if (loopType != LoopType::Yoyo) RewindChildren();
        // A fresh loop includes its starting point, or a callback at time 0 would be missed. A
        // Yoyo turn leaves it out, since the run before has just fired what lies there.
        mLoopFresh = loopType != LoopType::Yoyo;
        if (++guard >= kMaxLoopsPerStep) {
            mLoop = loopIndex;
            break;
        }
    }
    Run(TimelineAt(mLoop, mLocal), TimelineAt(mLoop, local), mLoopFresh, fireCallbacks);
    if (Stopped()) return;
    mLoopFresh = false;
    mLocal = local;
}

namespace {
// One point `x` of a run from `from`: callbacks placed at it fire, child tweens follow, in item
// order (backward runs in reverse). False when the sequence was stopped on the way.
bool RunPoint(SequenceCore& seq, double x, double from, bool forward, bool includeFrom,
              bool fireCallbacks) {
    auto& items = seq.items;
    const size_t count = items.size();
    for (size_t k = 0; k < count; ++k) {
        SequenceCore::Item& item = items[forward ? k : count - 1 - k];
        if (!item.tween) {
            // Exact comparison works because Run adds the items' own start times as points. The
            // point a run begins at counts only with includeFrom, as an earlier run has normally
            // dealt with it.
            bool passed = forward ? item.start == x && (x > from || (includeFrom && x == from))
                                  : item.start == x && x < from;
            if (passed && fireCallbacks && item.callback) {
                // Called in place: the items are fixed once the sequence runs, and killing it
                // releases them only after the manager's step.
                item.callback();
                if (seq.Root().killed) return false;
            }
            continue;
        }
        TweenCore& child = *item.tween;
        // On a backward run children are placed silently with Seek, while the sequence's own
        // callbacks still fire.
        const bool drive = forward && fireCallbacks;
        if (drive) {
            if (x < item.start || child.completed) continue;
        } else if (!child.started ||
                   (forward ? x < item.start : x >= item.End() && child.completed)) {
            // Going backward, a child still resting at its end is left alone: one at 2 to 3 is
            // skipped at x 3 and sought to 0.5 at x 2.5.
            continue;
        }
        if (child.TargetLost()) {
            // Its object is gone: the whole sequence ends without further callbacks.
            seq.Root().killed = true;
            return false;
        }
        const double childTime = std::clamp(x - item.start, 0.0, child.FullDuration());
        if (drive)
            child.Goto(childTime);
        else
            child.Seek(childTime);
        if (seq.Root().killed) return false;
    }
    return true;
}
}  // namespace

void SequenceCore::Run(double from, double to, bool includeFrom, bool fireCallbacks) {
    const bool forward = to >= from;
    const auto inside = [&](double x) {
        // The point `to` is left out because it is added in any case.
        return forward ? (x > from && x < to) || (includeFrom && x == from) : (x < from && x > to);
    };
    // Most steps pass no start or end of an item: then `to` is the only point.
    const bool passesItems = std::any_of(items.begin(), items.end(), [&](const Item& item) {
        return inside(item.start) || (item.tween && inside(item.End()));
    });
    if (!passesItems) {
        RunPoint(*this, to, from, forward, includeFrom, fireCallbacks);
        return;
    }
    // The points live on the stack unless the sequence is long: a step allocates nothing. Each
    // run keeps its own list, so a callback that moves this sequence again is safe.
    alignas(double) std::array<std::byte, 64 * sizeof(double)> room;
    std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
    std::pmr::vector<double> points(&arena);
    // At most two points per item plus `to`: 31 items need 63 of the 64 places, and a longer list
    // makes the arena fetch memory from its upstream resource.
    points.reserve(items.size() * 2 + 1);
    for (const Item& item : items) {
        if (inside(item.start)) points.push_back(item.start);
        if (item.tween && inside(item.End())) points.push_back(item.End());
    }
    points.push_back(to);
    if (forward)
        std::sort(points.begin(), points.end());
    else
        std::sort(points.begin(), points.end(), std::greater<>());
    // One item often ends where the next starts, and visiting that point twice would fire its
    // callbacks twice.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // Stopping at each edge keeps neighbours in order: with A at 0 to 1 and B at 1 to 2, a step
    // from 0.9 to 1.2 ends A and starts B at 1, then moves B to 0.2.
    for (double x : points)
        if (!RunPoint(*this, x, from, forward, includeFrom, fireCallbacks)) return;
}

void SequenceCore::Seek(double time) {
    if (!started) return;
    TweenCore::Seek(time);
}

void SequenceCore::Rewind() {
    // The children write the start values, so nothing is applied for the sequence itself.
    RewindChildren();
    completed = false;
    elapsed = 0;
    mLoop = 0;
    mLocal = 0;
    mLoopFresh = true;
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (Item& item : items) {
        // Children have callbacks of their own, which have to go with those of the sequence.
        if (item.tween) item.tween->Release();
        item.callback = nullptr;
    }
}

void SequenceCore::RewindChildren() {
    // Last item first: when two children animate the same value, the earlier one writes last and
    // its start value remains.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->tween && it->tween->started) it->tween->Rewind();
}

}  // namespace engine::detail
