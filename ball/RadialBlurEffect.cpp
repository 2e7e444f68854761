/*
 * Draws a blurred, shrunken copy of the picture and mixes it with the sharp one. The picture is
 * copied into one temporary image, blurred by pass 0 into a second, and combined with the source
 * by pass 1. Both temporaries go back on each path that asked for them.
 */
#include "ball/RadialBlurEffect.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderImage.h"

namespace slingball {

static const engine::ComponentRegistration<RadialBlurEffect> kRadialBlurEffect(
    "RadialBlurEffect", [](auto& t) {
        t.template Base<PostEffectBase>();
        t.Field("blurFactor", &RadialBlurEffect::blurFactor);
        t.Field("lerpFactor", &RadialBlurEffect::lerpFactor);
        t.Field("downSampleFactor", &RadialBlurEffect::downSampleFactor);
        t.Field("blurCenter", &RadialBlurEffect::blurCenter);
    });

void RadialBlurEffect::OnRenderImage(engine::RenderImage& source,
                                     engine::RenderImage& destination) {
    using engine::Graphics;
    using engine::RenderImage;
    engine::Material* blur = material();
    if (!blur) {
        Graphics::Blit(source, destination);
        return;
    }
    // A negative shift is undefined and a shift past the size leaves nothing: keep it sensible
    // (GetTemporary makes at least one pixel).
    const int shift = std::clamp(downSampleFactor, 0, 16);
    // A 1920 × 1080 picture with a shift of 2 gives 480 × 270.
    std::shared_ptr<RenderImage> small =
        RenderImage::GetTemporary(source.width() >> shift, source.height() >> shift);
    // The blur reads one image while it writes the other, so it needs two.
    std::shared_ptr<RenderImage> blurred =
        RenderImage::GetTemporary(source.width() >> shift, source.height() >> shift);
    // Either request may have succeeded alone, so both are handed back before the plain copy.
    if (!small || !blurred) {
        RenderImage::ReleaseTemporary(small);
        RenderImage::ReleaseTemporary(blurred);
        Graphics::Blit(source, destination);
        return;
    }
    Graphics::Blit(source, *small);
    blur->SetFloat("_BlurFactor", blurFactor);
    blur->SetVector("_BlurCenter", {blurCenter.x, blurCenter.y, 0, 0});
    Graphics::Blit(*small, *blurred, *blur, 0);
    // Pass 1 takes the sharp picture as its source and the blur through this texture, so it must
    // be set after pass 0 has drawn it.
    blur->SetTexture("_BlurTex", blurred);
    blur->SetFloat("_LerpFactor", lerpFactor);
    Graphics::Blit(source, destination, *blur, 1);
    // Released only now because the mixing pass still reads the blurred image.
    RenderImage::ReleaseTemporary(small);
    RenderImage::ReleaseTemporary(blurred);
}

}  // namespace slingball
