/*
 * Drives coroutines that belong to components. Start resumes a routine at once, up to its first
 * wait, and lists its task; Run goes through a copy of that list in each phase and resumes the
 * tasks that are due. Stopping, finishing or losing the owner ends in Release, which destroys the
 * coroutine frame, and Compact drops the emptied task at the end of a Run.
 */
#include "engine/core/CoroutineRunner.h"

#include <algorithm>

#include "engine/core/CallbackScope.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Tolerance for comparing accumulated frame times with a wait's end.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

CoroutineRunner::~CoroutineRunner() {
    for (auto& task : mTasks) Release(*task);
}

CoroutineHandle CoroutineRunner::Start(Component& owner, Coroutine routine) {
    auto task = std::make_shared<detail::CoroutineTask>();
    task->id = ++mNextId;
    task->owner = &owner;
    task->root = routine.Release();
    // An empty routine uses up an id but starts nothing; ids begin at 1, so 0 can stand for none.
    if (!task->root) return 0;
    task->root.promise().task = task;
    task->leaf = task->root;
    mTasks.push_back(task);
    Resume(task);
    return task->id;
}

void CoroutineRunner::Stop(CoroutineHandle id) {
    for (auto& task : mTasks)
        if (task->id == id) {
            // A routine that stops itself is still executing, so its frame cannot be destroyed
            // yet; Resume sees the mark and releases it afterwards.
            task->stopped = true;
            if (!task->running) Release(*task);
        }
}

void CoroutineRunner::StopAll(const Component& owner) {
    for (auto& task : mTasks)
        if (task->owner.Get() == &owner) {
            task->stopped = true;
            if (!task->running) Release(*task);
        }
}

bool CoroutineRunner::IsDue(const detail::CoroutineTask& task, Phase phase) const {
    using Kind = detail::WaitCondition::Kind;
    const auto& wait = task.wait;
    switch (wait.kind) {
        case Kind::EndOfFrame:
            return phase == Phase::EndOfFrame;
        case Kind::FixedUpdate:
            return phase == Phase::AfterFixedStep;
        default:
            break;
    }
    // The other kinds end only after Update and past afterFrame: with afterFrame 10, frame 11 is
    // the first that can end the wait.
    if (phase != Phase::AfterUpdate || Time::frameCount() <= wait.afterFrame) return false;
    switch (wait.kind) {
        case Kind::GameTime:
            return Time::timeAsDouble() + kTimeEpsilon >= wait.until;
        case Kind::RealTime:
            return Time::realtimeSinceStartup() + kTimeEpsilon >= wait.until;
        case Kind::Predicate:
            return !wait.predicate || wait.predicate();
        default:
            return true;
    }
}

void CoroutineRunner::Run(Phase phase) {
    // The tasks as they were when the phase began; the copy's room is kept for the next run.
    std::vector<std::shared_ptr<detail::CoroutineTask>> snapshot = std::move(mSpare);
    snapshot.assign(mTasks.begin(), mTasks.end());
    for (auto& task : snapshot) {
        if (task->stopped || !task->root) continue;
        if (!task->owner) {
            Release(*task);
            continue;
        }
        if (IsDue(*task, phase)) Resume(task);
    }
    snapshot.clear();
    mSpare = std::move(snapshot);
    Compact();
}

void CoroutineRunner::Resume(const std::shared_ptr<detail::CoroutineTask>& task) {
    // Cleared before the resume; doing it afterwards would wipe the wait the routine has just
    // begun.
    task->wait = {};
    task->running = true;
    CallbackScope running(*task->owner->gameObject());
    task->leaf.resume();
    task->running = false;
    if (task->stopped || task->root.done()) Release(*task);
}

void CoroutineRunner::Release(detail::CoroutineTask& task) {
    task.stopped = true;
    if (task.root) {
        auto root = task.root;
        // Cleared before destroy, because destructors of the routine's locals may call Stop and
        // must find nothing left to release.
        task.root = nullptr;
        root.destroy();
    }
}

void CoroutineRunner::Compact() {
    std::erase_if(mTasks, [](const auto& task) { return !task->root; });
}

}  // namespace engine
