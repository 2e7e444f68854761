/*
 * Draws a white square made of two triangles over a red offscreen target and reads the pixels
 * back, to check which draws can be dropped without altering the picture. Each case makes its own
 * backend, so nothing carries over from the case before: it clears to red, sets the blend mode,
 * draws through FillTarget, ends the frame and only then reads. A picture counts as changed as
 * soon as one pixel is no longer opaque red.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SdlRenderBackend.h"

namespace engine {
namespace {

constexpr int kSize = 8;

// Two triangles of a white texture over the whole target, every corner tinted `corner`, the
// first one `first`.
void FillTarget(SdlRenderBackend& backend, const Color& corner, const Color& first) {
    const uint8_t white[] = {255, 255, 255, 255};
    const TextureId texture = backend.CreateTexture(1, 1, white);
    const float s = static_cast<float>(kSize);
    std::vector<RenderVertex> vertices = {{{0, 0}, first, {0, 0}},
                                          {{s, 0}, corner, {1, 0}},
                                          {{s, s}, corner, {1, 1}},
                                          {{0, s}, corner, {0, 1}}};
    // Both triangles use vertex 0, so tinting that one corner reaches both halves of the square.
    backend.DrawTriangles(texture, vertices, {0, 1, 2, 0, 2, 3});
}

// Skipping triangles that are transparent everywhere must not skip any that change a pixel.
TEST(TransparentDraw, OnlyTrianglesThatLeaveEveryPixelAsItWasAreSkipped) {
    const Color clear{0, 0, 0, 0};
    const Color white{1, 1, 1, 1};
    struct Case {
        const char* what;
        BlendMode blend;
        Color first;
        // Alpha blending with a source alpha of 0 leaves the red as it was. Replace writes the
        // clear colour itself over the red, so that draw must not be skipped.
        bool changesThePicture;
    } cases[] = {
        {"blended, transparent everywhere", BlendMode::Alpha, clear, false},
        {"blended, one corner opaque", BlendMode::Alpha, white, true},
        {"replacing, transparent everywhere", BlendMode::Replace, clear, true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto backend = SdlRenderBackend::CreateOffscreen(kSize, kSize, &error);
        ASSERT_TRUE(backend) << error;
        backend->BeginFrame(Color{1, 0, 0, 1});
        backend->SetBlendMode(c.blend);
        FillTarget(*backend, clear, c.first);
        backend->EndFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(backend->ReadPixels(rgba, w, h)) << c.what;
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kSize * kSize * 4)) << c.what;
        bool changed = false;
        for (size_t i = 0; i < rgba.size(); i += 4)
            changed = changed || rgba[i] != 255 || rgba[i + 1] != 0 || rgba[i + 2] != 0 ||
                      rgba[i + 3] != 255;
        EXPECT_EQ(changed, c.changesThePicture) << c.what;
    }
}

}  // namespace
}  // namespace engine
