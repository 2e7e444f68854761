/*
 * Forwards requests for temporary images to the render system, which holds the pool; with no
 * system, a release does nothing.
 */
#include "engine/render/RenderImage.h"

#include "engine/render/RenderSystem.h"

namespace engine {

std::shared_ptr<RenderImage> RenderImage::GetTemporary(int width, int height) {
    return RenderSystem::Get().GetTemporaryImage(width, height);
}

void RenderImage::ReleaseTemporary(const std::shared_ptr<RenderImage>& image) {
    if (RenderSystem* system = RenderSystem::TryGet()) system->ReleaseTemporaryImage(image);
}

}  // namespace engine
