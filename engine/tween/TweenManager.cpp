/*
 * Advances the root tweens and sequences of the current engine by one frame, and finds, counts or
 * kills them by id or target. Engine-local storage holds the manager, and its setup hook adds Step
 * to the Tweens phase. Finished and killed tweens stay in the list until the end of a step, so
 * queries and kills test IsAlive as well as the match. A kill sets a flag or completes the tween;
 * Step does the removal and the release.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// The lambda holds a reference, so the manager must outlive the last Step the engine runs.
void AddTweenSystem(TweenManager& manager, Engine& engine) {
    engine.AddSystem(FramePhase::Tweens, [&manager] { manager.Step(); });
}

constinit EngineLocal<TweenManager> gManager(&AddTweenSystem);
}  // namespace

TweenManager* TweenManager::Current() {
    if (!Engine::TryCurrent()) return nullptr;
    return &gManager.Get();
}

// A handle can outlive the manager, so callbacks are dropped here; one that holds a handle to its
// own tween would otherwise keep that tween alive for good.
TweenManager::~TweenManager() {
    for (auto& core : mTweens)
        if (!core->parent) core->Release();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    if (core) mTweens.push_back(std::move(core));
}

void TweenManager::Step() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Tweens added by callbacks during this step start with the next one.
    const size_t count = mTweens.size();
    for (size_t i = 0; i < count; ++i) {
        // The list keeps the tween alive for the whole step (nothing leaves it until the end),
        // and a callback adding tweens moves the handles, not the tweens.
        detail::TweenCore* core = mTweens[i].get();
        if (core->parent || !core->IsAlive() || core->paused) continue;
        // Tested before Goto because getters and setters may hold a raw pointer to the target. The
        // tween ends without onComplete.
        if (core->TargetLost()) {
            core->killed = true;
            continue;
        }
        core->Goto(core->elapsed + (core->unscaled ? unscaled : scaled));
    }
    // A tween that has joined a sequence leaves without Release: the sequence still shares it and
    // needs its callbacks and setters.
    std::erase_if(mTweens, [](const auto& core) {
        if (core->parent) return true;
        if (core->IsAlive()) return false;
        core->Release();
        return true;
    });
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    TweenManager* manager = Current();
    if (!manager) return 0;
    // Completing a tween runs callbacks that may add or kill others: the ones added meanwhile
    // are left alone, and nothing leaves the list outside Step, so each is held by it.
    const size_t count = manager->mTweens.size();
    int killed = 0;
    for (size_t i = 0; i < count; ++i) {
        // Indexed afresh on each pass, since a callback that adds a tween can reallocate the list.
        detail::TweenCore* core = manager->mTweens[i].get();
        if (core->parent || !core->IsAlive() || !match(*core)) continue;
        ++killed;
        if (complete) core->CompleteNow();
        // Covers a plain kill and a tween that CompleteNow did not mark completed, so a counted
        // tween is no longer alive afterwards.
        if (!core->completed) core->killed = true;
    }
    return killed;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return KillWhere(
        [id](const detail::TweenCore& core) {
            auto* text = std::get_if<std::pmr::string>(&core.id);
            return text && *text == id;
        },
        complete);
}

int TweenManager::Kill(const Object* idOrTarget, bool complete) {
    // A null argument matches nothing, rather than being compared with the targets of tweens that
    // have none.
    if (!idOrTarget) return 0;
    const uint64_t objectId = idOrTarget->GetInstanceID();
    return KillWhere(
        [idOrTarget, objectId](const detail::TweenCore& core) {
            auto* number = std::get_if<uint64_t>(&core.id);
            return (number && *number == objectId) || core.target.Get() == idOrTarget;
        },
        complete);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere(
        [target](const detail::TweenCore& core) { return core.target.Get() == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(std::string_view id) {
    TweenManager* manager = Current();
    if (!manager) return false;
    return std::any_of(manager->mTweens.begin(), manager->mTweens.end(), [id](const auto& core) {
        auto* text = std::get_if<std::pmr::string>(&core->id);
        return !core->parent && core->IsAlive() && text && *text == id;
    });
}

bool TweenManager::IsTweening(const Object* idOrTarget) {
    TweenManager* manager = Current();
    if (!manager || !idOrTarget) return false;
    const uint64_t objectId = idOrTarget->GetInstanceID();
    return std::any_of(manager->mTweens.begin(), manager->mTweens.end(), [&](const auto& core) {
        auto* number = std::get_if<uint64_t>(&core->id);
        return !core->parent && core->IsAlive() &&
               ((number && *number == objectId) || core->target.Get() == idOrTarget);
    });
}

int TweenManager::ActiveCount() {
    TweenManager* manager = Current();
    if (!manager) return 0;
    return static_cast<int>(
        std::count_if(manager->mTweens.begin(), manager->mTweens.end(),
                      [](const auto& core) { return !core->parent && core->IsAlive(); }));
}

}  // namespace engine
