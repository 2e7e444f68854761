#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A texture owned by a backend; 0 is "no texture" (draws plain colour).
using TextureId = uint32_t;

// One vertex of 2D geometry in output pixels (x right, y down from the top-left corner).
struct RenderVertex {
    Vector2 position;
    Color color;
    Vector2 uv;  // 0..1 across the texture
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// How drawn triangles meet what is already there: Alpha blends them over it by their alpha,
// Replace overwrites it (colour and alpha), as a copy of one picture into another needs.
enum class BlendMode { Alpha, Replace };

// Where pixels go: an SDL renderer (a window, or a software surface offscreen) or nothing at all.
// Everything the engine draws (sprites, tiles, lines, trails, particles, UI) becomes textured
// triangles through this interface.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Output size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // A texture from tightly packed RGBA8 pixels (straight alpha), or 0 on failure.
    virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    virtual void BeginFrame(const Color& clear) = 0;
    // Triangles (three indices each) with alpha blending.
    virtual void DrawTriangles(TextureId texture, const std::vector<RenderVertex>& vertices,
                               const std::vector<int>& indices) = 0;
    // Restricts drawing to a rectangle (UI masks); nullopt draws everywhere.
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    // Ends the frame; drawing goes to the output again.
    virtual void EndFrame() = 0;

    // Render targets: textures that can be drawn into and then drawn with like any other
    // (post effects). A backend without them keeps these defaults and everything is drawn
    // straight to the output.
    //
    // A width × height RGBA texture (no depth) that SetRenderTarget can draw into, cleared to
    // transparent; 0 when the backend has none or on failure. DestroyTexture frees it.
    virtual TextureId CreateRenderTarget(int width, int height) { return 0; }
    // Sends what is drawn from now on into `target` (a render target), or to the output for 0;
    // the clip is reset. False, with nothing changed, for an id that is not a render target.
    // BeginFrame and EndFrame go back to the output.
    virtual bool SetRenderTarget(TextureId target) { return target == 0; }
    // Fills the whole of the present target with `color`, clip and blending ignored.
    virtual void Clear(const Color& color) {}
    // How the triangles drawn from now on are combined with the target; BeginFrame goes back
    // to Alpha.
    virtual void SetBlendMode(BlendMode mode) {}

    // The last finished frame as RGBA8 rows, top row first; false where nothing is drawn.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    // Keeps a copy of every finished frame so that ReadPixels still has it after the frame was
    // shown. A window shows and forgets its frames, and copying them back costs time, so this
    // is off until someone wants a screenshot; offscreen targets keep their frame anyway.
    virtual void SetRetainFrames(bool retain) {}
};

}  // namespace engine
