#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class RenderSystem;

// A picture that the frame draws into: the world of a camera with post effects, a temporary
// image of an effect, or the output itself. All are RGBA without depth. Images are made by the
// render system for its present backend; when that backend goes, they turn invalid and drawing
// with or into them does nothing.
class RenderImage {
public:
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The backend's render target; 0 for the output (which cannot be drawn with).
    TextureId texture() const { return mTexture; }
    bool IsOutput() const { return mOutput; }
    bool IsValid() const { return mOutput || mTexture != 0; }

    // A temporary image of at least 1 × 1 pixels from the render system's pool (a new one, or
    // one released before with the same size, holding whatever was drawn into it); null when
    // the backend has no render targets. Give it back with ReleaseTemporary in the same frame.
    static std::shared_ptr<RenderImage> GetTemporary(int width, int height);
    static void ReleaseTemporary(const std::shared_ptr<RenderImage>& image);

private:
    friend class RenderSystem;
    RenderImage(int width, int height, TextureId texture, bool output)
        : mWidth(width), mHeight(height), mTexture(texture), mOutput(output) {}

    int mWidth;
    int mHeight;
    TextureId mTexture;
    bool mOutput;
};

}  // namespace engine
