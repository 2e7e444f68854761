/*
 * Ties a how-to-play overlay to the level's events: a fail hides it, a rebirth shows it, and a
 * finish removes it. Removal goes through the out animation when that can play, otherwise straight
 * to DestroySelf.
 */
#include "ui/Tutorial.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/GameManager.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<Tutorial> kTutorial("Tutorial", [](auto& t) {
    t.Method("Hide", &Tutorial::Hide);
    t.Method("Show", &Tutorial::Show);
    t.Method("HideAndDestroy", &Tutorial::HideAndDestroy);
    t.Method("DestroySelf", &Tutorial::DestroySelf);
});

}  // namespace

void Tutorial::Awake() {
    TolvikUtils::AutoSetLabel(gameObject());
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    *mOnFinish = gm->OnLevelFinish.Subscribe([this] { HideAndDestroy(); });
    *mOnFail = gm->OnLevelFail.Subscribe([this] { Hide(); });
    *mOnReborn = gm->OnLevelReborn.Subscribe([this] { Show(); });
}

void Tutorial::Unsubscribe() {
    mOnFinish->Reset();
    mOnFail->Reset();
    mOnReborn->Reset();
}

void Tutorial::Hide() {
    gameObject()->SetActive(false);
}

void Tutorial::Show() {
    gameObject()->SetActive(true);
}

void Tutorial::HideAndDestroy() {
    // Comes first so that a rebirth or fail during the out animation can no longer show or hide
    // the overlay.
    Unsubscribe();
    // The overlay may already be destroyed when this is called, and then there is no animator to
    // ask for.
    if (IsDestroyed() || gameObject()->IsDestroyed()) return;
    engine::Animator* animator = gameObject()->GetComponent<engine::Animator>();
    // An overlay without its out animation (or hidden by a death) goes at once.
    if (animator && animator->isActiveAndEnabled() && animator->HasState(kOutState))
        animator->Play(kOutState, -1, 0);
    else
        DestroySelf();
}

void Tutorial::DestroySelf() {
    // Reached both from the end of the clip and directly from HideAndDestroy, so an object already
    // destroyed is left alone.
    if (!gameObject()->IsDestroyed()) engine::Destroy(gameObject());
}

}  // namespace slingball
