#pragma once

#include "engine/core/Component.h"
#include "engine/render/ColorTarget.h"

namespace engine {

class GameObject;

// What the canvas groups on an object and above it add up to.
struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Settings for everything below its object, combined with the groups above it (down to one
// with ignoreParentGroups):
//   alpha           multiplies the alpha of every graphic drawn below
//   interactable    false makes buttons, toggles and scroll areas below ignore input
//   blocksRaycasts  false lets pointer events pass through the graphics below, as if absent
// As a colour target only its alpha counts (the colour reads as white). Final, so that the
// walk above an object can tell groups by their exact type.
class CanvasGroup final : public Component, public ColorTarget {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    Color GetColor() const override { return {1, 1, 1, alpha}; }
    void SetColor(const Color& color) override { alpha = color.a; }
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }

    // Folds this group into the state of the groups above it.
    CanvasGroupState Apply(CanvasGroupState above) const;
    // The combined state of the enabled groups on `go` and its ancestors.
    static CanvasGroupState StateOf(const GameObject& go);
};

}  // namespace engine
