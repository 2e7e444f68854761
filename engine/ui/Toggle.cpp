/*
 * Holds an on/off value, shows it through the alpha of a graphic and keeps it in line with a
 * toggle group. Clicks and the setters go through Set, which applies the group's rule before this
 * toggle's listeners hear of a change. OnEnable joins the group and OnDisable leaves it, with
 * mRegistered recording which of the two holds.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

static const ComponentRegistration<Toggle> kToggle("Toggle", &Toggle::Declare);

void Toggle::Declare(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>();
    t.Field("isOn", &Toggle::mIsOn);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::mGroup);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = mGroup.Get(); old && mRegistered) old->UnregisterToggle(this);
    mRegistered = false;
    mGroup = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        mRegistered = true;
        if (mIsOn && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (mIsOn == on) return;
    bool before = mIsOn;
    // Stored before the group is told: the group switches the others off through their own Set,
    // which, without allowSwitchOff, needs AnyTogglesOn to find this one on.
    mIsOn = on;
    ToggleGroup* g = mGroup.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (mIsOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            mIsOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // The group may have refused to switch the last one off: then nothing changed.
    if (notify && mIsOn != before) onValueChanged.Invoke(mIsOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!mIsOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = mGroup.Get()) {
        g->RegisterToggle(this);
        mRegistered = true;
        // The others go off silently here, while in SetGroup their listeners are told.
        if (mIsOn && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = mGroup.Get(); g && mRegistered) g->UnregisterToggle(this);
    mRegistered = false;
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // Must follow the base call, which sets all four channels: if both use the same graphic, the
    // alpha for on or off wins.
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        Color tint = g->tint();
        tint.a = mIsOn ? 1.f : 0.f;
        g->SetTint(tint);
    }
}

}  // namespace engine
