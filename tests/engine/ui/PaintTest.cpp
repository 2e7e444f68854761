/*
 * Draws small canvas scenes through the real render path and inspects the triangles that reach a
 * recording backend. A test builds images under the fixture's canvas, calls Step to run a frame,
 * then reads the backend's calls, which hold only the latest frame. A changed property therefore
 * shows up only after another Step. Scene positions count from the screen's centre with y up,
 * while recorded vertices are output pixels with y down.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "tests/engine/ui/PaintFixture.h"

namespace ui_test {
namespace {

class PaintTest : public PaintTestBase {
protected:
    // Returns the component rather than the object, so a test can adjust the image; its
    // gameObject() serves as the parent for nested images.
    Image* Colored(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                   Color color) {
        Image* image = MakeImage(name, parent, position, size)->GetComponent<Image>();
        image->color = color;
        return image;
    }
};

// Since y runs down in the output, (x0, y0) is the upper left corner and (x1, y1) the lower right.
void ExpectBounds(const RecordingBackend::Call& call, float x0, float y0, float x1, float y1) {
    Vector4 b = RecordingBackend::Bounds(call);
    EXPECT_NEAR(b.x, x0, 1e-2f);
    EXPECT_NEAR(b.y, y0, 1e-2f);
    EXPECT_NEAR(b.z, x1, 1e-2f);
    EXPECT_NEAR(b.w, y1, 1e-2f);
}

TEST_F(PaintTest, ImagesBecomeQuadsInOutputPixels) {
    Colored("red", canvas, {100, 200}, {200, 100}, {1, 0, 0, 1});
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    const auto& call = backend->calls[0];
    // The recording backend numbers its textures from 1, so 0 can only mean an image drawn without
    // one.
    EXPECT_EQ(call.texture, 0u);
    // Centre at (540 + 100, 960 - 200), y down.
    ExpectBounds(call, 540, 710, 740, 810);
    EXPECT_EQ(call.vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(call.clip.has_value());
}

TEST_F(PaintTest, SmallerScreenScalesTheCanvas) {
    Screen::SetSize(540, 960);
    static_cast<RecordingBackend&>(RenderSystem::Get().Backend());
    Colored("red", canvas, {100, 200}, {200, 100}, {1, 0, 0, 1});
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    // Half the screen size in both directions halves the box from the full-size test: 540..740
    // becomes 270..370 and 710..810 becomes 355..405.
    ExpectBounds(backend->calls[0], 270, 355, 370, 405);
}

TEST_F(PaintTest, DrawOrderFollowsSortingThenHierarchy) {
    // One colour per image, so the first vertex of a call tells which image it came from.
    Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 0, 1};
    GameObject* top = MakeCanvas("TopCanvas", 5);
    // Placed first in the hierarchy, this canvas would be drawn first if sibling order decided;
    // expecting it last proves that its sorting order of 5 wins.
    top->transform()->SetAsFirstSibling();
    Colored("onTop", top, {0, 0}, {10, 10}, d);
    Image* first = Colored("first", canvas, {0, 0}, {10, 10}, a);
    Colored("second", canvas, {0, 0}, {10, 10}, b);
    Colored("child", first->gameObject(), {0, 0}, {10, 10}, c);
    Step();
    ASSERT_EQ(backend->calls.size(), 4u);
    EXPECT_EQ(backend->calls[0].vertices[0].color, a);
    EXPECT_EQ(backend->calls[1].vertices[0].color, c);  // children right after their parent
    EXPECT_EQ(backend->calls[2].vertices[0].color, b);
    EXPECT_EQ(backend->calls[3].vertices[0].color, d);
}

TEST_F(PaintTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* panel = MakeRect("panel", canvas, {0, 0}, {500, 500});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = MakeRect("inner", panel, {0, 0}, {500, 500});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Colored("img", inner, {0, 0}, {10, 10}, {1, 1, 1, 0.8f});
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    // Both groups and the image's own alpha multiply: 0.5 × 0.5 × 0.8 = 0.2. Once the inner group
    // ignores its parents, the outer factor drops out and 0.4 remains.
    EXPECT_NEAR(backend->calls[0].vertices[0].color.a, 0.2f, 1e-5f);
    inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    EXPECT_NEAR(backend->calls[0].vertices[0].color.a, 0.4f, 1e-5f);
    panel->GetComponent<CanvasGroup>()->SetAlpha(0);  // as a tween would
    // The inner group has to listen to its parents again, or the outer alpha of 0 would not reach
    // the image. A fully transparent image yields no draw call at all.
    inner->GetComponent<CanvasGroup>()->ignoreParentGroups = false;
    Step();
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(PaintTest, MaskClipsItsChildrenAndMayHideItsGraphic) {
    Image* window = Colored("window", canvas, {0, 0}, {200, 100}, {1, 1, 1, 1});
    Mask* mask = window->gameObject()->AddComponent<Mask>();
    Colored("content", window->gameObject(), {0, 0}, {400, 400}, {1, 0, 0, 1});
    Colored("after", canvas, {0, 0}, {10, 10}, {0, 1, 0, 1});
    Step();
    ASSERT_EQ(backend->calls.size(), 3u);
    EXPECT_FALSE(backend->calls[0].clip.has_value());
    ASSERT_TRUE(backend->calls[1].clip.has_value());
    // The clip is the window's box in output pixels: 540 - 100 = 440 and 960 - 50 = 910. The
    // content is larger than the window, and the image after it must be drawn with the clip lifted
    // again.
    EXPECT_EQ(backend->calls[1].clip->x, 440);
    EXPECT_EQ(backend->calls[1].clip->y, 910);
    EXPECT_EQ(backend->calls[1].clip->w, 200);
    EXPECT_EQ(backend->calls[1].clip->h, 100);
    EXPECT_FALSE(backend->calls[2].clip.has_value());
    mask->showMaskGraphic = false;
    Step();
    ASSERT_EQ(backend->calls.size(), 2u);
    // With the mask's own graphic hidden, its call disappears and the red content moves up to
    // index 0.
    EXPECT_EQ(backend->calls[0].vertices[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(PaintTest, RadialFillDrawsItsSector) {
    Image* ring = Colored("ring", canvas, {0, 0}, {200, 200}, {1, 1, 1, 1});
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(Origin360::Top);
    for (float amount : {0.25f, 0.5f, 1.f}) {
        ring->SetFillAmount(amount);
        Step();
        ASSERT_EQ(backend->calls.size(), 1u) << amount;
        // The full square is 200 × 200 = 40000, so a quarter must cover 10000.
        EXPECT_NEAR(RecordingBackend::Area(backend->calls[0]), 40000 * amount, 0.5f) << amount;
    }
    // A quarter clockwise from the top is the upper right quadrant: x 540..640, y 860..960.
    ring->SetFillAmount(0.25f);
    // The recorded call is still the full ring from the loop until this frame replaces it.
    Step();
    ExpectBounds(backend->calls[0], 540, 860, 640, 960);
    ring->SetFillAmount(0);
    Step();
    EXPECT_TRUE(backend->calls.empty());
    ring->SetFillAmount(7);
    // The setter clamps to 1, which can be read back without drawing a frame.
    EXPECT_EQ(ring->fillAmount(), 1.f);
}

TEST_F(PaintTest, SpriteImagesSampleTheirTexture) {
    auto texture = std::make_shared<Texture>(8, 4, std::vector<uint8_t>(8 * 4 * 4, 255));
    auto sprite = Sprite::Create(texture, SpriteRect{2, 0, 4, 4}, {0.5f, 0.5f}, 50);
    Image* image = Colored("pic", canvas, {0, 0}, {10, 10}, Color::White());
    image->sprite = sprite;
    image->SetNativeSize();  // 4 pixels at 50 per unit: 8 canvas units
    EXPECT_EQ(RT(image->gameObject())->sizeDelta(), Vector2(8, 8));
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    const auto& call = backend->calls[0];
    EXPECT_NE(call.texture, 0u);
    ASSERT_EQ(backend->textureSizes.size(), 1u);
    // One upload, with the size of the whole texture and not of the 4 × 4 part the sprite shows.
    EXPECT_EQ(backend->textureSizes[0], std::make_pair(8, 4));
    // The top-left corner of the quad shows the sprite's top-left texel corner (u 0.25, v 0).
    for (const auto& v : call.vertices) {
        // The quad is centred on (540, 960), so comparing with the centre tells its corners apart.
        // The sprite covers columns 2 to 6 of 8, hence u from 0.25 to 0.75, and the full height,
        // hence v from 0 to 1.
        bool left = v.position.x < 540, top = v.position.y < 960;
        EXPECT_NEAR(v.uv.x, left ? 0.25f : 0.75f, 1e-5f);
        EXPECT_NEAR(v.uv.y, top ? 0.f : 1.f, 1e-5f);
    }
}

TEST_F(PaintTest, PreserveAspectFitsTheSprite) {
    auto texture = std::make_shared<Texture>(20, 10, std::vector<uint8_t>(20 * 10 * 4, 255));
    Image* image = Colored("pic", canvas, {0, 0}, {100, 100}, Color::White());
    image->sprite = Sprite::Create(texture);
    image->preserveAspect = true;
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    // The 2:1 sprite fits as 100 × 50 around (540, 960), so it reaches 50 to each side and 25 up
    // and down.
    ExpectBounds(backend->calls[0], 490, 935, 590, 985);
}

}  // namespace
}  // namespace ui_test
