#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control: a click flips it (while interactable). Its `graphic` (a check mark) is
// shown only while on. In a group, switching one on switches the others off, and the last one
// on cannot be switched off unless the group allows it. onValueChanged receives the new value.
// Copies start without the original's subscribers.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other)
        : Selectable(other), graphic(other.graphic), mIsOn(other.mIsOn), mGroup(other.mGroup) {}

    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return mIsOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return mGroup.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Declare(TypeBuilder<Toggle>& t);

private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool mIsOn = true;
    Ref<ToggleGroup> mGroup;
    bool mRegistered = false;
};

}  // namespace engine
