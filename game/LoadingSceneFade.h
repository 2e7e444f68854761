#pragma once

#include "engine/core/Object.h"
#include "game/LoadingScene.h"

namespace engine {
class Animator;
}

namespace slingball {

// The loading screen of the scene "LoadingScene": its child "Loading" fades in over the game
// ("Loading@In") and out over the next scene ("Loading@Out"). The waits run on real time, so a
// switch started in slow motion or at a time scale of 0 still finishes.
class LoadingSceneFade : public LoadingScene {
public:
    static constexpr float kFadeSeconds = 0.5f;

    engine::Ref<engine::Animator> ani;

protected:
    // Takes the animator of the child "Loading".
    void Init() override;
    // Hides the banner ad and plays "Loading@In"; `callback` 0.5 s later.
    void Enter(Callback callback) override;
    // Plays "Loading@Out"; `callback` 0.5 s later.
    void Exit(Callback callback) override;

private:
    void Play(std::string_view state);
    // Calls mDone after the fade; the routine keeps no non-trivial argument or temporary
    // (GCC 12 destroys the temporaries of a co_await expression twice).
    engine::Coroutine AfterFade();
    Callback mDone;
};

}  // namespace slingball
