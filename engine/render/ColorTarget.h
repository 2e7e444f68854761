#pragma once

#include "engine/core/Math.h"

namespace engine {

// A component with a colour and alpha that tweens and animation tracks can drive: sprite
// renderers, UI images and texts, canvas groups (alpha only), line renderers.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
    virtual float GetAlpha() const { return GetColor().a; }
    virtual void SetAlpha(float alpha) {
        Color c = GetColor();
        c.a = alpha;
        SetColor(c);
    }
};

}  // namespace engine
