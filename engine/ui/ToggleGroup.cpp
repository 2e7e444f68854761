/*
 * Keeps a list of toggles and switches them so that at most one stays on. Toggles add and remove
 * themselves and call NotifyToggleOn when they go on. The group then calls back into the others,
 * whose Set consults AnyTogglesOn and allowSwitchOff before letting go. References to toggles that
 * are gone are dropped when a toggle registers or unregisters.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

static const ComponentRegistration<ToggleGroup> kToggleGroup("ToggleGroup", [](auto& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
});

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(mToggles, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : mToggles)
        if (t.Get() == toggle) return;
    mToggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(mToggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Loops over a copy, because listeners may add or remove toggles meanwhile.
    auto toggles = mToggles;
    for (const Ref<Toggle>& ref : toggles) {
        Toggle* t = ref.Get();
        if (!t || t == toggle) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(mToggles.begin(), mToggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : mToggles)
        if (t && t->isOn()) out.push_back(t.Get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto active = ActiveToggles();
    return active.empty() ? nullptr : active.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool oldAllow = allowSwitchOff;
    // Lifted for the loop, since Toggle::Set would otherwise put the last one back on.
    allowSwitchOff = true;
    auto toggles = mToggles;
    for (const Ref<Toggle>& ref : toggles)
        if (Toggle* t = ref.Get()) {
            if (notify)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff = oldAllow;
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(mToggles, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !mToggles.empty()) {
        mToggles.front()->SetIsOn(true);
        NotifyToggleOn(mToggles.front().Get());
    }
    auto active = ActiveToggles();
    // First means earliest in the list: with A, B and C registered and B and C on, B stays and C
    // goes off, with its listeners told.
    if (active.size() > 1) NotifyToggleOn(active.front());
}

}  // namespace engine
