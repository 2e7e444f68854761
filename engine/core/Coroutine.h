#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

// A routine that runs across frames (a C++20 coroutine). Write one as a member function
// returning Coroutine and start it with Component::StartCoroutine; inside, wait with
//   co_await NextFrame();               resume in the next frame, after Update
//   co_await WaitForEndOfFrame();       resume at the end of this frame
//   co_await WaitForFixedUpdate();      resume after the next physics step
//   co_await WaitForSeconds(s);         s seconds of game time (never while the scale is 0)
//   co_await WaitForSecondsRealtime(s); s seconds of real time
//   co_await WaitUntil(predicate);      the first frame where predicate() is true
//   co_await OtherRoutine();            run another routine to its end
// Lambdas with captures must not be coroutines: the lambda dies before the routine does.

namespace detail {

struct WaitCondition {
    enum class Kind { Ready, NextFrame, EndOfFrame, FixedUpdate, GameTime, RealTime, Predicate };
    Kind kind = Kind::Ready;
    double until = 0;
    int64_t afterFrame = 0;
    std::function<bool()> predicate;
};

struct CoroutineTask;

}  // namespace detail

class Coroutine {
public:
    struct promise_type {
        std::shared_ptr<detail::CoroutineTask> task;
        std::coroutine_handle<> parent;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().parent) return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    // Awaiting a routine runs it to its end as part of the awaiting one.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

    Handle Release() {
        Handle h = mHandle;
        mHandle = nullptr;
        return h;
    }

private:
    explicit Coroutine(Handle h) : mHandle(h) {}
    Handle mHandle;
};

// Identifies a started routine, for StopCoroutine; 0 is none.
using CoroutineHandle = uint64_t;

namespace detail {
// Records what the routine waits for on its task.
void SetWait(Coroutine::Handle waiting, WaitCondition wait);

struct WaitAwaiter {
    WaitCondition wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { SetWait(h, std::move(wait)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter NextFrame();
detail::WaitAwaiter WaitForEndOfFrame();
detail::WaitAwaiter WaitForFixedUpdate();
detail::WaitAwaiter WaitForSeconds(float seconds);
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace engine
