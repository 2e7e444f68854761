/*
 * Works out the pixels per canvas unit, either as a fixed factor or by comparing the screen with a
 * reference resolution. CurrentScaleFactor gathers the inputs and keeps the last blend from
 * ScaleFactorFor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/ui/Screen.h"

namespace engine {

static const ComponentRegistration<CanvasScaler> kCanvasScaler("CanvasScaler", [](auto& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
});

float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    match = std::clamp(match, 0.f, 1.f);
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms lets opposite ratios cancel: with width ratio 2, height ratio 0.5 and
    // match 0.5, the logs 1 and -1 meet at 0, giving a factor of 1 where a plain average would
    // give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 CanvasScaler::EffectiveReferenceResolution() const {
    // Both sides must be positive; setting just one falls back to the project's resolution for
    // both.
    if (referenceResolution.x > 0 && referenceResolution.y > 0) return referenceResolution;
    return {static_cast<float>(ProjectSettings::ReferenceWidth()),
            static_cast<float>(ProjectSettings::ReferenceHeight())};
}

float CanvasScaler::CurrentScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    Vector2 reference = EffectiveReferenceResolution();
    Blend& b = *mBlend;
    // Every input of ScaleFactorFor must be compared here, or a change to it would leave the old
    // factor in use.
    if (!b.valid || b.screen != screen || b.reference != reference || b.match != matchWidthOrHeight)
        b = {screen, reference, matchWidthOrHeight,
             ScaleFactorFor(screen, reference, matchWidthOrHeight), true};
    return b.factor;
}

}  // namespace engine
