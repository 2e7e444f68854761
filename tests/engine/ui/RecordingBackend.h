/*
 * Stands in for a real render backend and stores what it is told to draw, so that tests can
 * examine it after the frame. Starting a frame empties the call list, while the texture list and
 * the current clip carry over. Static helpers reduce a stored call to a box or an area.
 */
#pragma once

#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace ui_test {

// Keeps every draw call of the frame being drawn, with the clip in force.
class RecordingBackend : public engine::RenderBackend {
public:
    struct Call {
        engine::TextureId texture;
        std::vector<engine::RenderVertex> vertices;
        std::vector<int> indices;
        // Empty when the call was drawn without a clip.
        std::optional<engine::PixelRect> clip;
    };

    RecordingBackend(int width, int height) : mWidth(width), mHeight(height) {}

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    engine::TextureId CreateTexture(int width, int height, const uint8_t*) override {
        textureSizes.push_back({width, height});
        // Taken after the push, so the first id is 1 and 0 stays free for untextured draws.
        return static_cast<engine::TextureId>(textureSizes.size());
    }
    void DestroyTexture(engine::TextureId) override {}
    void BeginFrame(const engine::Color&) override { calls.clear(); }
    void DrawTriangles(engine::TextureId texture, const std::vector<engine::RenderVertex>& vertices,
                       const std::vector<int>& indices) override {
        // Vertices and indices are copied, so the caller may reuse its buffers.
        calls.push_back({texture, vertices, indices, mClip});
    }
    void SetClip(const std::optional<engine::PixelRect>& clip) override { mClip = clip; }
    void EndFrame() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    // The box around a call's vertices: x0, y0, x1, y1.
    static engine::Vector4 Bounds(const Call& call) {
        // Starts inverted so the first vertex replaces all four sides; a call without vertices
        // returns this inverted box.
        engine::Vector4 b(1e9f, 1e9f, -1e9f, -1e9f);
        for (const auto& v : call.vertices) {
            b.x = std::min(b.x, v.position.x);
            b.y = std::min(b.y, v.position.y);
            b.z = std::max(b.z, v.position.x);
            b.w = std::max(b.w, v.position.y);
        }
        return b;
    }
    static float Area(const Call& call) {
        float area = 0;
        // Adding 2 to i avoids the unsigned wrap that size() - 2 would give for an empty list.
        for (size_t i = 0; i + 2 < call.indices.size(); i += 3) {
            auto p = call.vertices[call.indices[i]].position,
                 q = call.vertices[call.indices[i + 1]].position,
                 r = call.vertices[call.indices[i + 2]].position;
            // The absolute value makes either winding count; overlapping triangles are counted
            // twice.
            area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return area;
    }

    std::vector<Call> calls;
    std::vector<std::pair<int, int>> textureSizes;

private:
    int mWidth, mHeight;
    std::optional<engine::PixelRect> mClip;
};

}  // namespace ui_test
