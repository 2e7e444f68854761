#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class CanvasGroup;
}

namespace slingball {

// Press feedback for a panel's button: while touched the button grows to 1.05 × its saved
// scale (0.1 s, linear), with a light haptic tap and the sound "Button1"; it shrinks back when
// the pointer leaves it during a drag, on release, and when the object is enabled again. A
// release while touched calls onClick (and, with NeedClickUpSound, plays "Button1" again).
// "Over the button" during a drag means the object under the pointer is the object the press
// started on or lies below it. The engine's own Button click fires independently of onClick.
class CustomButton : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IDragHandler {
public:
    static constexpr float kPressedScale = 1.05f;
    static constexpr float kScaleDuration = 0.1f;
    static constexpr const char* kClickSound = "Button1";

    // Called on a release while touched; optional.
    std::function<void()> onClick;
    bool NeedClickUpSound = false;

    CustomButton() = default;
    // A copy takes the settings, not the subscriber or the press state.
    CustomButton(const CustomButton& other);

    // Takes or adds the canvas group (the tag of the scale tweens) and saves the local scale.
    void Start() override;
    // Re-enabling ends a press that was cut off.
    void OnEnable() override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool IsTouched() const { return mTouched; }
    const engine::Vector3& SavedScale() const { return mLocalScale; }

private:
    void Prepare();
    void Touch();
    void Untouch();
    void TweenScale(const engine::Vector3& to);
    bool IsOver(const engine::PointerEventData& eventData) const;

    engine::Ref<engine::CanvasGroup> mCanvasGroup;
    bool mTouched = false;
    engine::Vector3 mLocalScale{1, 1, 1};
    bool mPrepared = false;
};

}  // namespace slingball
