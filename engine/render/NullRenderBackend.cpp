/*
 * Hands out texture ids and keeps the books of a frame without storing pixels. A render target is
 * a texture whose id is also in a second set, and id 0 means both a failed creation and no target
 * bound. The frame counts start over in BeginFrame, so they can still be read after EndFrame.
 */
#include "engine/render/NullRenderBackend.h"

namespace engine {

TextureId NullRenderBackend::CreateTexture(int width, int height, const uint8_t*) {
    if (width <= 0 || height <= 0) return 0;
    TextureId id = ++mNextTexture;
    mTextures.insert(id);
    return id;
}

void NullRenderBackend::DestroyTexture(TextureId texture) {
    mTextures.erase(texture);
    mTargets.erase(texture);
    // Falling back to 0 here is not counted as a switch.
    if (mTarget == texture) mTarget = 0;
}

TextureId NullRenderBackend::CreateRenderTarget(int width, int height) {
    TextureId id = CreateTexture(width, height, nullptr);
    if (id != 0) mTargets.insert(id);
    return id;
}

bool NullRenderBackend::SetRenderTarget(TextureId target) {
    if (target != 0 && !mTargets.count(target)) return false;
    // Binding the bound target again succeeds uncounted: 0, 5, 5, 0 makes two switches.
    if (target != mTarget) ++mTargetSwitches;
    mTarget = target;
    return true;
}

void NullRenderBackend::BeginFrame(const Color&) {
    mDrawCalls = 0;
    mTriangles = 0;
    mTargetSwitches = 0;
    mTarget = 0;
}

void NullRenderBackend::EndFrame() {
    mTarget = 0;
    ++mFrames;
}

void NullRenderBackend::DrawTriangles(TextureId, const std::vector<RenderVertex>&,
                                      const std::vector<int>& indices) {
    ++mDrawCalls;
    mTriangles += static_cast<int>(indices.size() / 3);
}

}  // namespace engine
