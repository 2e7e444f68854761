#include "engine/render/NullRenderBackend.h"

namespace engine {

TextureId NullRenderBackend::CreateTexture(int width, int height, const uint8_t*) {
    if (width <= 0 || height <= 0) return 0;
    TextureId id = ++mNextTexture;
    mTextures.insert(id);
    return id;
}

void NullRenderBackend::BeginFrame(const Color&) {
    mDrawCalls = 0;
    mTriangles = 0;
}

void NullRenderBackend::DrawTriangles(TextureId, const std::vector<RenderVertex>&,
                                      const std::vector<int>& indices) {
    ++mDrawCalls;
    mTriangles += static_cast<int>(indices.size() / 3);
}

}  // namespace engine
