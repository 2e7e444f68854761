#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/EnumField.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// The colours a control tints its target graphic with, by state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};
// {"normalColor": c, "highlightedColor": c, "pressedColor": c, "disabledColor": c,
//  "colorMultiplier": k}; missing entries keep their defaults.
void from_json(const nlohmann::json& j, ColorBlock& block);
void to_json(nlohmann::json& j, const ColorBlock& block);

// Base of the controls (buttons, toggles): whether it takes input and how its target graphic
// shows its state. It is interactable when `interactable` is set and every canvas group above
// allows interaction. With the ColorTint transition the target graphic (the graphic on the same
// object unless set) is tinted normal, highlighted (pointer over), pressed or disabled.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    State CurrentState() const;
    // Held down since a press on it (wherever the pointer is now).
    bool IsPressed() const { return mPressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Declare(TypeBuilder<Selectable>& t);

protected:
    // Applies the transition for the current state now.
    void ApplyTransition();

private:
    bool mPressed = false;
    bool mPointerInside = false;
};

template <>
struct FieldCodec<Selectable::Transition> : EnumFieldCodec<Selectable::Transition> {
    static constexpr const char* kNames[] = {"None", "ColorTint"};
};

}  // namespace engine
