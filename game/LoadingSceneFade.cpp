/*
 * Fades the loading screen in and out around a scene switch. Enter and Exit both play an animator
 * state, store their callback in mDone and start AfterFade, which calls it. They share that one
 * slot, so the two fades must not overlap.
 */
#include "game/LoadingSceneFade.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/GameApplication.h"

namespace slingball {

static const engine::ComponentRegistration<LoadingSceneFade> kLoadingSceneFade("LoadingSceneFade");

void LoadingSceneFade::Init() {
    engine::GameObject* loading = TolvikUtils::FindObjectByName(gameObject(), "Loading");
    ani = loading ? loading->GetComponent<engine::Animator>() : nullptr;
    TolvikUtils::AutoSetLabel(loading);
    // A missing animator doesn't stop the switch: Play does nothing and the timed callbacks still
    // come.
    if (!ani) engine::Log::Error("LoadingSceneFade: no animator on the child 'Loading'");
}

void LoadingSceneFade::Enter(Callback callback) {
    if (GameApplication* app = GameApplication::Instance()) app->HideBanner();
    Play("Loading@In");
    mDone = std::move(callback);
    StartCoroutine(AfterFade());
}

void LoadingSceneFade::Exit(Callback callback) {
    Play("Loading@Out");
    mDone = std::move(callback);
    StartCoroutine(AfterFade());
}

void LoadingSceneFade::Play(std::string_view state) {
    if (engine::Animator* animator = ani.Get()) animator->Play(state);
}

engine::Coroutine LoadingSceneFade::AfterFade() {
    co_await engine::WaitForSecondsRealtime(kFadeSeconds);
    // Moved out first, because the callback may lead to Exit, which fills mDone again, or destroy
    // this object.
    Callback done = std::move(mDone);
    if (done) done();
}

}  // namespace slingball
