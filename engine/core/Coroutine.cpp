/*
 * Implements the waiting side of coroutines. Each co_await of a wait function builds a
 * WaitCondition, and SetWait stores it on the task shared by a routine and the routines it awaits.
 * The task's leaf is the innermost routine, the one that is suspended.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/CoroutineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// The exception ends here and does not reach an awaiting parent, which carries on as if the
// routine had finished normally.
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("coroutine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("coroutine stopped by an unknown exception");
    }
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (mHandle) mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = nullptr;
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (mHandle) mHandle.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(Handle parent) noexcept {
    mHandle.promise().task = parent.promise().task;
    mHandle.promise().parent = parent;
    if (auto& task = mHandle.promise().task) task->leaf = mHandle;
    // Returning the handle starts the child at once, in place of the suspended parent.
    return mHandle;
}

namespace detail {

void SetWait(Coroutine::Handle waiting, WaitCondition wait) {
    auto& task = waiting.promise().task;
    if (!task) return;  // a routine resumed by hand outside the runner
    // Stamped at the moment of suspension, not when the condition was made.
    wait.afterFrame = Time::frameCount();
    task->wait = std::move(wait);
    // Needed again here: when a child ends, its parent resumes directly while the leaf still names
    // the child.
    task->leaf = waiting;
}

}  // namespace detail

using Kind = detail::WaitCondition::Kind;

namespace {

detail::WaitAwaiter Wait(Kind kind, double until = 0) {
    detail::WaitCondition wait;
    wait.kind = kind;
    wait.until = until;
    return {std::move(wait)};
}

}  // namespace

detail::WaitAwaiter NextFrame() {
    return Wait(Kind::NextFrame);
}
detail::WaitAwaiter WaitForEndOfFrame() {
    return Wait(Kind::EndOfFrame);
}
detail::WaitAwaiter WaitForFixedUpdate() {
    return Wait(Kind::FixedUpdate);
}

detail::WaitAwaiter WaitForSeconds(float seconds) {
    // The deadline is fixed at the call: at game time 10, a wait of 2.5 seconds stores 12.5.
    return Wait(Kind::GameTime, Time::timeAsDouble() + seconds);
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return Wait(Kind::RealTime, Time::realtimeSinceStartup() + seconds);
}

detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    detail::WaitAwaiter awaiter = Wait(Kind::Predicate);
    awaiter.wait.predicate = std::move(predicate);
    return awaiter;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

}  // namespace engine
