/*
 * Turns pointer events into a press with two states. Touch and Untouch switch mTouched and return
 * at once if the state already holds, so a stream of drag events starts no extra tweens, sounds or
 * haptics. Prepare has to run before the first Touch, because it saves the resting scale that both
 * tweens aim from.
 */
#include "ui/CustomButton.h"

#include "core/SampleSound2D.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/GameApplication.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<CustomButton> kCustomButton("CustomButton", [](auto& t) {
    t.Field("NeedClickUpSound", &CustomButton::NeedClickUpSound);
});

}  // namespace

CustomButton::CustomButton(const CustomButton& other)
    : engine::Component(other), NeedClickUpSound(other.NeedClickUpSound) {}

void CustomButton::Start() {
    Prepare();
}

void CustomButton::Prepare() {
    // A second run during a press would save the enlarged scale as the resting one.
    if (mPrepared) return;
    mPrepared = true;
    engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    mCanvasGroup = group;
    mLocalScale = transform()->localScale();
}

void CustomButton::OnEnable() {
    // On the first enabling nothing is touched yet, so this returns before it needs anything from
    // Prepare.
    Untouch();
}

void CustomButton::OnPointerDown(engine::PointerEventData&) {
    // A press can come in the frame the button appeared, before its Start.
    Prepare();
    Touch();
}

void CustomButton::OnDrag(engine::PointerEventData& eventData) {
    if (IsOver(eventData))
        Touch();
    else
        Untouch();
}

void CustomButton::OnPointerUp(engine::PointerEventData&) {
    // After a drag off the button Untouch has already run, so a release there does not click.
    if (!mTouched) return;
    engine::Ref<CustomButton> self(this);
    if (onClick) onClick();
    // The handler may have closed the panel this button belongs to.
    if (!self || IsDestroyed()) return;
    if (NeedClickUpSound) SampleSound2D::PlayEffect(kClickSound);
    Untouch();
}

bool CustomButton::IsOver(const engine::PointerEventData& eventData) const {
    const engine::GameObject* pressed = eventData.pointerPress.Get();
    if (!pressed) pressed = gameObject();
    // Climbs from the object under the pointer, so a label inside the button counts as the button.
    for (const engine::GameObject* go = eventData.pointerCurrentRaycast.gameObject.Get(); go;
         go = go->parent())
        if (go == pressed) return true;
    return false;
}

void CustomButton::TweenScale(const engine::Vector3& to) {
    engine::CanvasGroup* group = mCanvasGroup.Get();
    // The canvas group is the id of the scale tweens; killing by it stops a growing tween before
    // the shrinking one starts, so the two never fight over the scale.
    engine::TweenManager::Kill(group);
    engine::DOScale(transform(), to, kScaleDuration).SetEase(engine::Ease::Linear).SetId(group);
}

void CustomButton::Touch() {
    if (mTouched) return;
    Prepare();
    // Multiplies the saved scale, not the current one, so repeated presses cannot add up: a
    // resting scale of 2 always grows to 2.1.
    TweenScale(mLocalScale * kPressedScale);
    if (GameApplication* app = GameApplication::Instance())
        app->TapticImpact(TapticImpactType::Light);
    mTouched = true;
    SampleSound2D::PlayEffect(kClickSound);
}

void CustomButton::Untouch() {
    if (!mTouched) return;
    TweenScale(mLocalScale);
    mTouched = false;
}

}  // namespace slingball
