#pragma once

#include "ball/PostEffectBase.h"
#include "engine/core/Math.h"

namespace slingball {

// A full-screen radial (zoom) blur on the camera's picture, mixed over the sharp picture. Its
// shader is "Shaders/RadialBlur" (engine/render/RadialBlurShader.h: pass 0 blurs, pass 1 mixes).
// The blur is drawn at the picture's size divided by 2 ^ downSampleFactor, which softens it and
// costs less. Nothing in the game switches it on; a scene puts it on its camera.
class RadialBlurEffect : public PostEffectBase {
public:
    float blurFactor = 1;                    // strength of the smear
    float lerpFactor = 0.5f;                 // 0 the sharp picture, 1 only the blur
    int downSampleFactor = 2;                // the blur's size is the picture's >> this
    engine::Vector2 blurCenter{0.5f, 0.5f};  // fractions of the picture, y up

    // Without a material the picture is copied unchanged.
    void OnRenderImage(engine::RenderImage& source, engine::RenderImage& destination) override;
};

}  // namespace slingball
