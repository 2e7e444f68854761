#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

// The running tweens of one engine, stepped once a frame in FramePhase::Tweens (after Update
// and the due Invokes and routines). Created on first use for the current engine. The static
// operations act on root tweens and sequences, never on tweens inside a sequence.
class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current engine, created on first use; null without an engine.
    static TweenManager* Current();

    // Kills every tween with that text id; returns how many. `complete` completes them first.
    static int Kill(std::string_view id, bool complete = false);
    // Kills every tween whose id or target is `idOrTarget`.
    static int Kill(const Object* idOrTarget, bool complete = false);
    // Kills every tween whose target is `target`.
    static int KillTarget(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // True while a tween with that id is running (delayed or paused ones included).
    static bool IsTweening(std::string_view id);
    static bool IsTweening(const Object* idOrTarget);
    // Running root tweens (for tools and tests).
    static int ActiveCount();

    // Starts managing a new tween (the shortcuts call it).
    void Add(std::shared_ptr<detail::TweenCore> core);
    // One frame of every running tween.
    void Step();

private:
    template <class Match>
    static int KillWhere(Match match, bool complete);

    std::vector<std::shared_ptr<detail::TweenCore>> mTweens;
};

}  // namespace engine
