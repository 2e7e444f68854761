#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/NotCopied.h"
#include "engine/render/EnumField.h"

namespace engine {

// Decides how many output pixels one canvas unit covers on the canvas of its object.
//   ScaleWithScreenSize  the reference resolution (ProjectSettings' unless set here) fills the
//                        screen: the width and height ratios are blended in log space by
//                        matchWidthOrHeight (0: match the width, 1: the height)
//   ConstantPixelSize    a fixed scaleFactor
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    static constexpr float kDefaultMatch = 0;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{0, 0};  // (0, 0): the project's reference resolution
    float matchWidthOrHeight = kDefaultMatch;
    float scaleFactor = 1;  // ConstantPixelSize only

    // Pixels per canvas unit for the current screen.
    float CurrentScaleFactor() const;
    Vector2 EffectiveReferenceResolution() const;

    // The blend of the width and height ratios for a screen of `screen` pixels.
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

private:
    // The last blend worked out and what it was worked out from: the canvas asks every frame,
    // and the screen rarely changes.
    struct Blend {
        Vector2 screen{0, 0}, reference{0, 0};
        float match = 0, factor = 1;
        bool valid = false;
    };
    mutable NotCopied<Blend> mBlend;
};

template <>
struct FieldCodec<CanvasScaler::ScaleMode> : EnumFieldCodec<CanvasScaler::ScaleMode> {
    static constexpr const char* kNames[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};

}  // namespace engine
