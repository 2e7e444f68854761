#pragma once

#include <set>

#include "engine/render/RenderBackend.h"

namespace engine {

// A backend that draws nothing and keeps count: for runs without pixels (headless without a
// screenshot, most tests). ReadPixels always fails.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend(int width, int height) : mWidth(width), mHeight(height) {}

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    void Resize(int width, int height) {
        mWidth = width;
        mHeight = height;
    }

    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void BeginFrame(const Color& clear) override;
    void DrawTriangles(TextureId texture, const std::vector<RenderVertex>& vertices,
                       const std::vector<int>& indices) override;
    void SetClip(const std::optional<PixelRect>& clip) override {}
    void EndFrame() override;
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    TextureId CreateRenderTarget(int width, int height) override;
    bool SetRenderTarget(TextureId target) override;

    // Counts for the frame being drawn (reset by BeginFrame) and overall.
    int DrawCalls() const { return mDrawCalls; }
    int Triangles() const { return mTriangles; }
    int Frames() const { return mFrames; }
    size_t LiveTextures() const { return mTextures.size(); }
    // Render targets alive, and switches between targets in the frame being drawn.
    size_t LiveRenderTargets() const { return mTargets.size(); }
    int TargetSwitches() const { return mTargetSwitches; }
    TextureId CurrentTarget() const { return mTarget; }

private:
    int mWidth, mHeight;
    TextureId mNextTexture = 0;
    std::set<TextureId> mTextures;  // render targets too
    std::set<TextureId> mTargets;
    TextureId mTarget = 0;
    int mTargetSwitches = 0;
    int mDrawCalls = 0;
    int mTriangles = 0;
    int mFrames = 0;
};

}  // namespace engine
