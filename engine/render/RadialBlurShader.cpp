/*
 * Supplies the two passes of the blur program: the first averages scaled copies of the source, the
 * second lays a blurred image over the untouched picture. The registration's list gives the passes
 * their numbers, so its order matters.
 */
#include "engine/render/RadialBlurShader.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

void BlurPass(const ShaderPassContext& context) {
    const float factor = context.material.GetFloat("_BlurFactor");
    const Vector4 center = context.material.GetVector("_BlurCenter");
    for (int k = 0; k < RadialBlurShader::kSamples; ++k) {
        // A large negative factor must not turn the picture inside out.
        const float scale = std::max(0.01f, 1.f + RadialBlurShader::kScaleStep * factor * k);
        // Keeps a running mean: the third sample (k = 2) is drawn at 1/3 over the mean of the
        // first two, leaving each with a third.
        const float alpha = 1.f / static_cast<float>(k + 1);
        context.DrawImage(context.source, Color{1, 1, 1, alpha},
                          k == 0 ? BlendMode::Replace : BlendMode::Alpha, scale,
                          {center.x, center.y});
    }
}

void MixPass(const ShaderPassContext& context) {
    context.DrawImage(context.source, Color::White(), BlendMode::Replace);
    std::shared_ptr<RenderImage> blurred = context.material.GetTexture("_BlurTex");
    const float lerp = std::clamp(context.material.GetFloat("_LerpFactor"), 0.f, 1.f);
    // Without a blurred image the copy drawn above is the result.
    if (blurred && lerp > 0) context.DrawImage(*blurred, Color{1, 1, 1, lerp}, BlendMode::Alpha);
}

const ShaderProgramRegistration kRadialBlur(RadialBlurShader::kProgram, {BlurPass, MixPass});

}  // namespace
}  // namespace engine
