#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Draws through an SDL renderer: a window's (hardware where present) or SDL's software renderer
// on a memory surface for offscreen and headless runs. Triangles go through SDL_RenderGeometry
// with alpha blending.
class SdlRenderBackend : public RenderBackend {
public:
    // An offscreen target of the given size in pixels; nullptr with `error` set on failure.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int width, int height,
                                                             std::string* error = nullptr);
    // Draws with an existing renderer (a window's); `owner` keeps the renderer alive for as long
    // as the backend lives. EndFrame presents the frame.
    static std::unique_ptr<SdlRenderBackend> ForRenderer(SDL_Renderer* renderer,
                                                         std::shared_ptr<void> owner);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    int Width() const override;
    int Height() const override;
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void BeginFrame(const Color& clear) override;
    void DrawTriangles(TextureId texture, const std::vector<RenderVertex>& vertices,
                       const std::vector<int>& indices) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void EndFrame() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void SetRetainFrames(bool retain) override { mRetain = retain; }
    TextureId CreateRenderTarget(int width, int height) override;
    bool SetRenderTarget(TextureId target) override;
    void Clear(const Color& color) override;
    void SetBlendMode(BlendMode mode) override { mBlend = mode; }

    bool IsOffscreen() const { return mSurface != nullptr; }
    // The SDL renderer's name ("software", "opengl", ...).
    std::string RendererName() const;

private:
    SdlRenderBackend() = default;
    bool CopyFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr;                        // offscreen only
    std::shared_ptr<void> mOwner;                           // window renderers only
    std::unordered_map<TextureId, SDL_Texture*> mTextures;  // render targets too
    std::unordered_set<TextureId> mTargets;
    TextureId mTarget = 0;  // where drawing goes; 0 is the output
    BlendMode mBlend = BlendMode::Alpha;
    TextureId mNextTexture = 0;
    bool mRetain = false;
    bool mHasFrame = false;
    bool mInFrame = false;
    std::vector<uint8_t> mRetained;
    int mRetainedWidth = 0, mRetainedHeight = 0;
    std::vector<uint32_t> mColors;  // vertex colours as SDL_Color bytes
    bool mSnapToPixels = false;     // software renderers: positions on whole pixels
    std::vector<float> mPositions;  // x, y of each vertex as drawn
};

}  // namespace engine
