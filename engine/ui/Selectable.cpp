/*
 * Works out which of four looks a control has and tints its target graphic to match. Pointer
 * events only record whether the left button went down on the control and whether the pointer is
 * over it. CurrentState combines these flags with interactability, and ApplyTransition turns the
 * result into a tint. LateUpdate repeats that step, so changes that come with no event also show.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/assets/JsonValue.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

static const ComponentRegistration<Selectable> kSelectable("Selectable", &Selectable::Declare);

void Selectable::Declare(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("targetGraphic", &Selectable::targetGraphic);
}

namespace {
// A missing key leaves `out` as it was, so a partial object overrides only what it names. A colour
// that cannot be read throws, with the key put before the reason.
void ReadBlockColor(const nlohmann::json& j, const char* key, Color& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    std::string error;
    if (!ReadColor(*it, out, error)) throw std::runtime_error(std::string(key) + ": " + error);
}
nlohmann::json ColorJson(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

void from_json(const nlohmann::json& j, ColorBlock& block) {
    if (!j.is_object()) throw std::runtime_error("colors must be an object");
    // Entries are stored as they are read, so when a later one throws, the earlier ones have
    // already changed `block`.
    ReadBlockColor(j, "normalColor", block.normalColor);
    ReadBlockColor(j, "highlightedColor", block.highlightedColor);
    ReadBlockColor(j, "pressedColor", block.pressedColor);
    ReadBlockColor(j, "disabledColor", block.disabledColor);
    if (auto it = j.find("colorMultiplier"); it != j.end())
        block.colorMultiplier = JsonNumberOrThrow<float>(*it, "colorMultiplier");
}

void to_json(nlohmann::json& j, const ColorBlock& block) {
    j = {{"normalColor", ColorJson(block.normalColor)},
         {"highlightedColor", ColorJson(block.highlightedColor)},
         {"pressedColor", ColorJson(block.pressedColor)},
         {"disabledColor", ColorJson(block.disabledColor)},
         {"colorMultiplier", block.colorMultiplier}};
}

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && CanvasGroup::StateOf(*gameObject()).interactable;
}

// The order of the tests is the priority: Disabled hides a press, and Pressed outlasts the pointer
// leaving the control.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (IsPressed()) return State::Pressed;
    if (mPointerInside) return State::Highlighted;
    return State::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    mPressed = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    mPressed = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mPointerInside = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    mPointerInside = false;
    ApplyTransition();
}

// Forgets press and hover, so the control does not come back in a state whose ending event it
// missed.
void Selectable::OnDisable() {
    mPressed = false;
    mPointerInside = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetTint(Color::White());
}

void Selectable::LateUpdate() {
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (CurrentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // Only the upper end is limited: with a multiplier of 1.5, the default disabled colour (0.78,
    // 0.78, 0.78, 0.5) gives 1.17, cut to 1, and an alpha of 0.75.
    float k = colors.colorMultiplier;
    g->SetTint({std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f),
                std::min(c.a * k, 1.f)});
}

}  // namespace engine
