#pragma once

namespace engine {

// The shader program "RadialBlur" (assets "Shaders/RadialBlur"): a zoom blur about a centre.
//   pass 0 draws the source kSamples times, scaled about "_BlurCenter" (x, y in fractions of
//          the image, y up) by 1, 1 + s, 1 + 2s, ... with s = kScaleStep × "_BlurFactor", each
//          with alpha 1 / (its number + 1), so that the result is the mean of the samples:
//          everything is smeared outwards from the centre, more the farther it is from it.
//   pass 1 copies the source and draws the image "_BlurTex" over it with alpha "_LerpFactor"
//          (0 keeps the source, 1 shows only the blur; clamped to that range).
struct RadialBlurShader {
    static constexpr const char* kProgram = "RadialBlur";
    static constexpr int kSamples = 6;
    static constexpr float kScaleStep = 0.02f;
};

}  // namespace engine
