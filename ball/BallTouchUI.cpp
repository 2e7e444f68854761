/*
 * Shows a ball's touch on the canvas by polling it every frame. Awake looks up the parts by name,
 * SetFollowBall chooses the ball, and Update compares the ball's `isTouch` with its own
 * `touchState` to catch the start and the end of a touch. In between it moves the indicator and
 * fills the rings from the real time left. Parts that were not found stay null and are skipped.
 */
#include "ball/BallTouchUI.h"

#include <algorithm>

#include "ball/BallControl.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"

namespace slingball {

static const engine::ComponentRegistration<BallTouchUI> kBallTouchUI("BallTouchUI");

namespace {
template <class T>
engine::Ref<T> Part(engine::GameObject* root, std::string_view name) {
    return engine::Ref<T>(TolvikUtils::FindComponent<T>(root, name));
}
}  // namespace

void BallTouchUI::Awake() {
    if (engine::GameObject* canvasGo = engine::GameObject::Find("Canvas"))
        canvas = engine::Ref<engine::Canvas>(canvasGo->GetComponent<engine::Canvas>());
    rectTrans =
        engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    circlePointGo = engine::Ref<engine::GameObject>(
        TolvikUtils::FindObjectByNameInAllChildren(gameObject(), "circlePoint"));
    mCircleImage = Part<engine::Image>(gameObject(), "circle1");
    mCircleImage2 = Part<engine::Image>(gameObject(), "circle2");
    mCircleImage3 = Part<engine::Image>(gameObject(), "circle3");
    SlowDownEffectGo = engine::Ref<engine::GameObject>(
        TolvikUtils::FindObjectByNameInAllChildren(gameObject(), "SlowDownEffect"));
    if (engine::GameObject* effect = SlowDownEffectGo.Get()) {
        SlowDownEffectRectTrans = engine::Ref<engine::RectTransform>(
            dynamic_cast<engine::RectTransform*>(effect->transform()));
        SlowDownEffectAnimator =
            engine::Ref<engine::Animator>(effect->GetComponent<engine::Animator>());
    }
    slowparticle = Part<engine::ParticleSystem>(gameObject(), "slowparticle");
}

// Passing null clears both references, and the next Update then hides the indicator as if the
// touch had ended.
void BallTouchUI::SetFollowBall(BallControl* ball) {
    ballControl = engine::Ref<BallControl>(ball);
    ballGo = engine::Ref<engine::GameObject>(ball ? ball->gameObject() : nullptr);
}

// 7.5 s gives {1, 1, 0.5}, 3.5 s gives {1, 0.5, 0} and 1 s gives {0.5, 0, 0}. Neighbouring
// branches agree at 5 s and at 2 s, so no ring jumps there. The clamp keeps the outer ring full
// above 10 s and the inner one empty once the time has run out.
std::array<float, 3> BallTouchUI::FillAmounts(float left) {
    std::array<float, 3> fill{};
    if (left >= 5) {
        fill = {1, 1, (left - 5) / 5};
    } else if (left >= 2) {
        fill = {1, (left - 2) / 3, 0};
    } else {
        fill = {left * 0.5f, 0, 0};
    }
    for (float& f : fill) f = std::clamp(f, 0.0f, 1.0f);
    return fill;
}

void BallTouchUI::Update() {
    BallControl* ball = ballControl.Get();
    if (ball && ball->isTouch) {
        // Runs once per touch; `touchState` stays set until the touch ends.
        if (!touchState) {
            touchState = true;
            // Off and on again restarts the effect's animation and particles.
            TolvikUtils::SetActive(SlowDownEffectGo.Get(), false);
            TolvikUtils::SetActive(SlowDownEffectGo.Get(), true);
        }
        if (engine::GameObject* go = ballGo.Get(); go && canvas)
            transform()->SetPosition(TolvikUtils::WorldToUIPoint(canvas.Get(), go->transform()));
        TolvikUtils::SetActive(circlePointGo.Get(), true);
        if (engine::RectTransform* effect = SlowDownEffectRectTrans.Get()) {
            // This object has just moved to the ball, so the effect is put back at the world
            // origin each frame. The anchored z is then zeroed separately, since a world z of 0
            // need not be 0 relative to the parent.
            effect->SetPosition({0, 0, 0});
            tempAnchorPos = effect->anchoredPosition3D();
            tempAnchorPos.z = 0;
            effect->SetAnchoredPosition3D(tempAnchorPos);
        }
        GameManager* gm = GameManager::Instance();
        float slowTime = gm ? gm->CurrentSlowTime : 0.0f;
        // Real time keeps the countdown independent of the time scale, and TouchTime is taken from
        // the same clock. With 5 s allowed and a touch 1.5 s old, 3.5 s are left. Without a
        // GameManager the allowance is 0 and the rings are empty.
        leftTime =
            slowTime - (static_cast<float>(engine::Time::realtimeSinceStartup()) - ball->TouchTime);
        std::array<float, 3> fill = FillAmounts(leftTime);
        if (engine::Image* c = mCircleImage.Get()) c->SetFillAmount(fill[0]);
        if (engine::Image* c = mCircleImage2.Get()) c->SetFillAmount(fill[1]);
        if (engine::Image* c = mCircleImage3.Get()) c->SetFillAmount(fill[2]);
        return;
    }
    TolvikUtils::SetActive(circlePointGo.Get(), false);
    // Runs once after a touch. The effect object stays active so that its hide animation can play,
    // which is why the next touch has to switch it off first.
    if (touchState) {
        touchState = false;
        if (engine::Animator* anim = SlowDownEffectAnimator.Get())
            anim->Play("SlowDownEffect@Hide");
        if (engine::ParticleSystem* ps = slowparticle.Get()) ps->Stop(true);
    }
}

}  // namespace slingball
