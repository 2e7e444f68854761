/*
 * Animates panels in and out and ties each animation to the panel's lifetime. A transition first
 * blocks touches and kills the running tweens of its family, then starts a tween whose completion
 * either gives touches back or runs the callback and destroys the panel. The canvas group and the
 * game object serve as tween ids, so a tween started without its id would escape the matching Kill
 * call. The slides also need the height of the canvas, which is looked up again if it was not
 * found earlier.
 */
#include "ui/EffectWidget.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace slingball {
namespace {

using engine::CanvasGroup;
using engine::Ease;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

const engine::ComponentRegistration<EffectWidget> kEffectWidget("EffectWidget", [](auto& t) {
    t.Field("mCutScreen", &EffectWidget::mCutScreen);
    t.Method("DirectDestroy", &EffectWidget::DirectDestroy);
});

}  // namespace

// The canvas, the group and the reset position come before the hook, so a subclass may start a
// transition or move the panel in SuperOnAwake without having it undone here.
void EffectWidget::Awake() {
    FindCanvas();
    Group();
    transform()->SetLocalPosition(Vector3(0, 0, 0));
    SuperOnAwake();
}

void EffectWidget::Start() {
    SuperOnStart();
}

// A "Canvas" whose transform is not a RectTransform counts as none, since there would be no height
// to read.
void EffectWidget::FindCanvas() {
    GameObject* canvas = GameObject::Find(kCanvasName);
    mCanvasScaler = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
}

// Callers use the result unchecked, so a group is added when the object has none. The reference is
// kept to spare the lookup next time.
CanvasGroup* EffectWidget::Group() {
    if (CanvasGroup* group = mCanvasGroup.Get()) return group;
    CanvasGroup* group = gameObject()->GetComponent<CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<CanvasGroup>();
    mCanvasGroup = group;
    return group;
}

float EffectWidget::CanvasHeight() const {
    engine::RectTransform* canvas = mCanvasScaler.Get();
    return canvas ? canvas->rect().height : 0.f;
}

// Side 0 needs no canvas, because 0 times the height is 0. With a height of 1000, side -1 gives y
// = -1000. Without a canvas the height is 0, so the error is logged and the panel lands at the
// centre.
void EffectWidget::PlaceToSide(int StartPos) {
    if (StartPos != 0 && !mCanvasScaler) FindCanvas();
    if (StartPos != 0 && !mCanvasScaler)
        engine::Log::Error("EffectWidget '" + gameObject()->name() +
                           "': no object \"Canvas\" to measure the slide against");
    transform()->SetLocalPosition(Vector3(0, CanvasHeight() * static_cast<float>(StartPos), 0));
}

void EffectWidget::SetBlocksRaycasts(bool isOpen) {
    Group()->blocksRaycasts = isOpen;
}

void EffectWidget::KillGroupTweens() {
    engine::TweenManager::Kill(Group());
}

// This also stops the DelayedCall used when there is no cover, since it carries the same id.
void EffectWidget::KillCutScreenTweens() {
    engine::TweenManager::Kill(gameObject());
}

bool EffectWidget::HasCover(const char* transition) const {
    if (mCutScreen) return true;
    engine::Log::Error("EffectWidget '" + gameObject()->name() + "': " + transition +
                       " needs the cover mCutScreen, which the template does not set");
    return false;
}

// Touches come back before `done` runs, so `done` can start a closing transition and its block on
// touches stays in force.
EffectWidget::DoneCallback EffectWidget::ShownThen(DoneCallback done) {
    return engine::WhileAlive(this, [done = std::move(done)](EffectWidget& panel) {
        panel.SetBlocksRaycasts(true);
        if (done) done();
    });
}

// Only the destroy step is bound to the panel; the callback runs regardless. If the callback
// destroys the panel itself, the step after it finds nothing left to do.
EffectWidget::DoneCallback EffectWidget::ThenDestroy(DoneCallback callback) {
    auto destroy = engine::WhileAlive(this, [](EffectWidget& panel) { panel.DirectDestroy(); });
    return [callback = std::move(callback), destroy = std::move(destroy)]() mutable {
        if (callback) callback();
        destroy();
    };
}

void EffectWidget::StartMoveIn(int side, float duration, Ease ease, DoneCallback done,
                               float delay) {
    // The panel jumps to its side at once, so it waits there through the delay. PlaceToSide also
    // zeroes x and z, which makes the target below (0, 0, 0).
    PlaceToSide(side);
    SetBlocksRaycasts(false);
    KillGroupTweens();
    engine::DOLocalMove(transform(), Vector3(0, 0, transform()->localPosition().z), duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(Group())
        .OnComplete(ShownThen(std::move(done)));
}

void EffectWidget::StartFadeIn(float duration, Ease ease, DoneCallback done, float delay) {
    SetBlocksRaycasts(false);
    CanvasGroup* group = Group();
    // Alpha drops to 0 now rather than when the tween begins, so the panel is invisible during the
    // delay.
    group->alpha = 0;
    KillGroupTweens();
    engine::DOFade(group, 1, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetId(group)
        .OnComplete(ShownThen(std::move(done)));
}

void EffectWidget::StartCutScreenIn(float duration, Ease ease, DoneCallback done, float delay) {
    SetBlocksRaycasts(false);
    KillCutScreenTweens();
    // The cover is switched off before touches return, so it can't lie over the panel once the
    // panel is usable.
    auto finish = engine::WhileAlive(this, [done = std::move(done)](EffectWidget& panel) {
        if (CanvasGroup* cover = panel.mCutScreen.Get()) cover->gameObject()->SetActive(false);
        panel.SetBlocksRaycasts(true);
        if (done) done();
    });
    // Without a cover the completion still arrives on time: delay 0.1 and duration 0.3 fire it
    // after 0.4 s, just when the fade would have ended.
    if (!HasCover("BlankCutScreenIn")) {
        engine::DelayedCall(delay + duration, std::move(finish))
            .SetTarget(gameObject())
            .SetId(gameObject());
        return;
    }
    CanvasGroup* cover = mCutScreen.Get();
    cover->alpha = 1;
    // The cover is what hides the panel while it waits: make sure it is on screen.
    cover->gameObject()->SetActive(true);
    engine::DOFade(cover, 0, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(gameObject())
        .OnComplete(std::move(finish));
}

void EffectWidget::StartMoveOut(int side, DoneCallback callback, float duration, Ease ease,
                                float delay) {
    SetBlocksRaycasts(false);
    KillGroupTweens();
    if (!mCanvasScaler) FindCanvas();
    if (!mCanvasScaler)
        engine::Log::Error("EffectWidget '" + gameObject()->name() +
                           "': no object \"Canvas\" to measure the slide against");
    // The slide starts from where the panel is now, so closing during a move-in continues from
    // that point. Only y changes: height 1000 and side 1 end at y = 1000. With no canvas the end
    // is y = 0, and the panel is still destroyed after the full duration.
    const Vector3& from = transform()->localPosition();
    Vector3 end(from.x, CanvasHeight() * static_cast<float>(side), from.z);
    engine::DOLocalMove(transform(), end, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(Group())
        .OnComplete(ThenDestroy(std::move(callback)));
}

void EffectWidget::MoveOutToUpAndDestroy(DoneCallback callback, float duration, Ease ease,
                                         float delay) {
    StartMoveOut(1, std::move(callback), duration, ease, delay);
}

void EffectWidget::MoveOutToDownAndDestroy(DoneCallback callback, float duration, Ease ease,
                                           float delay) {
    StartMoveOut(-1, std::move(callback), duration, ease, delay);
}

void EffectWidget::FadeOutAndDestroy(DoneCallback callback, float duration, Ease ease) {
    SetBlocksRaycasts(false);
    CanvasGroup* group = Group();
    // The fade starts from full alpha even if a fade-in was cut short, for example at 0.4.
    group->alpha = 1;
    KillGroupTweens();
    engine::DOFade(group, 0, duration)
        .SetEase(ease)
        .SetId(group)
        .OnComplete(ThenDestroy(std::move(callback)));
}

void EffectWidget::BlankCutScreenDestroy(DoneCallback callback, float duration, Ease ease,
                                         float delay) {
    SetBlocksRaycasts(false);
    KillCutScreenTweens();
    DoneCallback finish = ThenDestroy(std::move(callback));
    if (!HasCover("BlankCutScreenDestroy")) {
        engine::DelayedCall(delay + duration, std::move(finish))
            .SetTarget(gameObject())
            .SetId(gameObject());
        return;
    }
    CanvasGroup* cover = mCutScreen.Get();
    // Alpha is cleared before the cover is activated; otherwise it could show at its old alpha
    // while the delay runs. The cover is not hidden afterwards because the panel goes with it.
    cover->alpha = 0;
    cover->gameObject()->SetActive(true);
    engine::DOFade(cover, 1, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(gameObject())
        .OnComplete(std::move(finish));
}

// Both the component and its object are checked, so a second request, such as a click just before
// a transition completes, does nothing.
void EffectWidget::DirectDestroy() {
    if (IsDestroyed()) return;
    GameObject* go = gameObject();
    if (!go || go->IsDestroyed()) return;
    engine::Destroy(go);
}

}  // namespace slingball
