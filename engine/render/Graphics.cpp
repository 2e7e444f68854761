/*
 * Both Blit overloads let Prepare check the images and point the backend at the destination, and
 * draw nothing when it returns false. The source is then drawn by a plain replacing copy or by one
 * pass of the material's shader; either way the backend, both images and a material travel in one
 * ShaderPassContext. The render target is not set back here afterwards.
 */
#include "engine/render/Graphics.h"

#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// Points the backend at `destination`; false (reported) when the two cannot be drawn.
bool Prepare(RenderBackend& backend, const RenderImage& source, const RenderImage& destination) {
    // An invalid image fails silently; only a source that is the output is logged.
    if (!source.IsValid() || !destination.IsValid() || source.IsOutput()) {
        if (source.IsOutput()) Log::Error("Graphics::Blit: the output cannot be drawn from");
        return false;
    }
    if (!destination.IsOutput() && destination.texture() == source.texture()) {
        Log::Error("Graphics::Blit: an image cannot be drawn into itself");
        return false;
    }
    // Target 0 selects the output.
    return backend.SetRenderTarget(destination.IsOutput() ? 0 : destination.texture());
}

void Copy(const ShaderPassContext& context, const Color& color) {
    context.DrawImage(context.source, color, BlendMode::Replace);
}

}  // namespace

void Graphics::Blit(const RenderImage& source, const RenderImage& destination) {
    RenderBackend& backend = RenderSystem::Get().Backend();
    if (!Prepare(backend, source, destination)) return;
    // The context needs a material even for a plain copy, so one default instance serves all
    // calls.
    static const Material kPlain;
    Copy(ShaderPassContext{backend, source, destination, kPlain}, Color::White());
}

void Graphics::Blit(const RenderImage& source, const RenderImage& destination,
                    const Material& material, int pass) {
    RenderBackend& backend = RenderSystem::Get().Backend();
    if (!Prepare(backend, source, destination)) return;
    ShaderPassContext context{backend, source, destination, material};
    if (!material.shader) {
        Copy(context, material.Apply(Color::White()));
        return;
    }
    if (material.shader->RunPass(pass, context)) return;
    // Keyed by program name and pass, so materials sharing a program report a lacking pass once
    // between them.
    static std::set<std::pair<std::string, int>> reported;
    if (reported.emplace(material.shader->programName(), pass).second)
        Log::Error("Graphics::Blit: shader program '" + material.shader->programName() +
                   "' has no pass " + std::to_string(pass) + "; the image is copied instead");
    Copy(context, Color::White());
}

}  // namespace engine
