#pragma once

#include "engine/render/RenderImage.h"

namespace engine {

class Material;

// Drawing one image into another, for post effects (inside PostEffect::OnRenderImage).
class Graphics {
public:
    // Copies `source` over the whole of `destination`, stretched to its size, replacing what
    // was there.
    static void Blit(const RenderImage& source, const RenderImage& destination);
    // Draws `source` into `destination` with pass `pass` of the material's shader. A material
    // without a shader copies the source tinted by the material's colour; a pass the shader
    // lacks is reported (once) and copies.
    static void Blit(const RenderImage& source, const RenderImage& destination,
                     const Material& material, int pass = 0);
};

}  // namespace engine
