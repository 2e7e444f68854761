#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Collects triangles for a backend and sends each run of geometry with the same texture as one
// DrawTriangles call. Everything drawn through one batch keeps its order. Flush (or the
// destructor) sends what is left.
class DrawBatch {
public:
    explicit DrawBatch(RenderBackend& backend) : mBackend(backend) {}
    ~DrawBatch() { Flush(); }
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    RenderBackend& Backend() const { return mBackend; }

    // A quad from four vertices in order around it (top-left, top-right, bottom-right,
    // bottom-left for an upright picture).
    void Quad(TextureId texture, const std::array<RenderVertex, 4>& corners);
    // An upright rectangle in output pixels with texture coordinates uv = (left, top, right,
    // bottom).
    void Rect(TextureId texture, float x, float y, float w, float h, const Vector4& uv,
              const Color& color);
    // A rectangle split into nine parts so that its corners keep their size: `border` is the
    // left, bottom, right and top border in output pixels, `uvBorder` the same borders as
    // fractions of the texture (0..1). Borders larger than the rectangle shrink to fit.
    void NineSlice(TextureId texture, float x, float y, float w, float h, const Vector4& uv,
                   const Vector4& border, const Vector4& uvBorder, const Color& color);
    // Triangles given by index triples into `vertices`.
    void Triangles(TextureId texture, const RenderVertex* vertices, int vertexCount,
                   const int* indices, int indexCount);

    // Restricts what follows to a rectangle (nullopt: everywhere); sends what came before.
    void SetClip(const std::optional<PixelRect>& clip);
    void Flush();

    // DrawTriangles calls made so far.
    int DrawCalls() const { return mDrawCalls; }

private:
    void Use(TextureId texture);

    RenderBackend& mBackend;
    TextureId mTexture = 0;
    std::vector<RenderVertex> mVertices;
    std::vector<int> mIndices;
    int mDrawCalls = 0;
};

}  // namespace engine
