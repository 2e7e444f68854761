#pragma once

#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class Component;

namespace detail {
struct CoroutineTask {
    CoroutineHandle id = 0;
    Ref<Component> owner;
    Coroutine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait is over
    WaitCondition wait;
    bool running = false;
    bool stopped = false;
};
}  // namespace detail

// Keeps the started routines and resumes each when its wait is over. One per engine.
class CoroutineRunner {
public:
    enum class Phase { AfterUpdate, AfterFixedStep, EndOfFrame };

    ~CoroutineRunner();

    CoroutineHandle Start(Component& owner, Coroutine routine);
    void Stop(CoroutineHandle id);
    void StopAll(const Component& owner);
    // Resumes the routines whose wait ends in this phase of the frame.
    void Run(Phase phase);
    size_t Count() const { return mTasks.size(); }

private:
    bool IsDue(const detail::CoroutineTask& task, Phase phase) const;
    void Resume(const std::shared_ptr<detail::CoroutineTask>& task);
    void Release(detail::CoroutineTask& task);
    void Compact();

    std::vector<std::shared_ptr<detail::CoroutineTask>> mTasks;
    std::vector<std::shared_ptr<detail::CoroutineTask>> mSpare;  // Run's copy, for its room
    CoroutineHandle mNextId = 0;
};

}  // namespace engine
