#pragma once

#include "engine/core/Component.h"
#include "engine/render/ColorTarget.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

// Base of everything the UI draws: a colour, whether it takes pointer events, and the
// geometry it fills its rectangle with. A graphic under no canvas is neither drawn nor hit.
// The event system hits a graphic anywhere inside its rectangle (clipped by masks above it);
// a subclass may narrow that with IsRaycastLocationValid.
class Graphic : public Component, public ColorTarget {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    RectTransform* rectTransform() const;
    // The nearest canvas on this object or above it, or null.
    Canvas* canvas() const;

    // The geometry in local space (canvas units, the pivot at the origin), colours included.
    virtual void PopulateMesh(UiMesh& mesh);
    // The texture the geometry samples, or null for plain colour.
    virtual const Texture* MainTexture() { return nullptr; }
    // Whether a point of the rectangle (local space) counts as a hit.
    virtual bool IsRaycastLocationValid(const Vector2& localPoint) const { return true; }
    // The size a layout group gives this graphic when it controls child sizes.
    virtual Vector2 PreferredSize() const { return {0, 0}; }

    // A colour the controls multiply in while drawing (button states, a toggle's check mark);
    // not saved.
    const Color& tint() const { return mTint; }
    void SetTint(const Color& tint) { mTint = tint; }

private:
    Color mTint = Color::White();
};

}  // namespace engine
