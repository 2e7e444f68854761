/*
 * Raises onClick for a pointer click, but only for the left button and while the component is
 * active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

static const ComponentRegistration<Button> kButton("Button",
                                                   [](auto& t) { t.template Base<Selectable>(); });

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
