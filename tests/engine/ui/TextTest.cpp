/*
 * Checks drawn text through what a recording backend receives: each test makes one label in the
 * middle of the canvas, runs a frame with Step, and reads the bounds, colour and texture of the
 * recorded calls. Changes to a label reach those calls with the next Step, so every change is
 * followed by one before the calls are read again. Bounds hold left, top, right and bottom in
 * pixels, with y down. Sizes are compared with one another or with the font's own line height, so
 * no glyph measurements are written into the tests.
 */
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/PaintFixture.h"

namespace ui_test {
namespace {

class TextTest : public PaintTestBase {
protected:
    void SetUp() override {
        PaintTestBase::SetUp();
        // A skip here also keeps the test body from running, so the tests can take a font for
        // granted.
        if (!Font::Default()) GTEST_SKIP() << "the shipped font is missing";
    }

    // The label is centred on the canvas, so on the 1080 × 1920 screen a 600 × 100 one covers x
    // 240 to 840 and y 910 to 1010.
    Text* Label(const std::string& content, Vector2 size, TextAnchor alignment) {
        GameObject* go = MakeRect("label", canvas, {0, 0}, size);
        Text* text = go->AddComponent<Text>();
        text->text = content;
        text->fontSize = 40;
        text->alignment = alignment;
        return text;
    }
};

TEST_F(TextTest, DrawsOneTexturedQuadPlacedByAlignment) {
    Text* text = Label("Hello", {600, 100}, TextAnchor::MiddleCenter);
    text->color = {0, 1, 0, 1};
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    const auto& call = backend->calls[0];
    EXPECT_NE(call.texture, 0u);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(call.vertices[0].color, (Color{0, 1, 0, 1}));
    Vector4 b = RecordingBackend::Bounds(call);
    // The tolerance leaves room for the half pixel that an odd text width or height can cost when
    // centred.
    EXPECT_NEAR((b.x + b.z) / 2, 540, 0.51f);
    EXPECT_NEAR((b.y + b.w) / 2, 960, 0.51f);
    ASSERT_FALSE(backend->textureSizes.empty());
    // The quad is as wide as its texture, so one texel covers one pixel and the glyphs are not
    // resampled.
    EXPECT_NEAR(b.z - b.x, backend->textureSizes.back().first, 1e-3f);
    EXPECT_GT(b.z - b.x, 40);

    text->alignment = TextAnchor::UpperLeft;
    Step();
    b = RecordingBackend::Bounds(backend->calls[0]);
    EXPECT_NEAR(b.x, 240, 1e-3f);  // the rectangle's left edge
    EXPECT_NEAR(b.y, 910, 1e-3f);  // and its top edge
    text->alignment = TextAnchor::LowerRight;
    Step();
    b = RecordingBackend::Bounds(backend->calls[0]);
    EXPECT_NEAR(b.z, 840, 1e-3f);
    EXPECT_NEAR(b.w, 1010, 1e-3f);
}

TEST_F(TextTest, RasterisesAgainOnlyWhenTheTextChanges) {
    Text* text = Label("Score 10", {600, 100}, TextAnchor::MiddleCenter);
    Step();
    const Texture* texture = text->MainTexture();
    ASSERT_NE(texture, nullptr);
    uint64_t version = texture->Version();
    text->color = {1, 0, 0, 0.5f};  // a colour tween does not redraw the glyphs
    Step(3);
    // The colour travels with the vertices, so the texture's version must stay the same over three
    // frames.
    EXPECT_EQ(text->MainTexture()->Version(), version);
    text->text = "Score 100";
    Step();
    EXPECT_GT(text->MainTexture()->Version(), version);
    text->text.clear();
    Step();
    // Empty text makes no draw call at all, not an empty quad.
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(TextTest, WrapsAtTheRectangleAndBreaksAtNewLines) {
    const std::string words = "one two three four five six seven eight nine ten";
    Text* wide = Label(words, {2000, 1000}, TextAnchor::UpperLeft);
    wide->verticalOverflow = Text::VerticalWrapMode::Overflow;
    Step();
    // The height of a single line, as 2000 units leave room for all ten words. It is the measure
    // for the line counts below.
    float oneLine = RecordingBackend::Bounds(backend->calls[0]).w -
                    RecordingBackend::Bounds(backend->calls[0]).y;

    wide->text = "one\ntwo";
    Step();
    Vector4 b = RecordingBackend::Bounds(backend->calls[0]);
    EXPECT_GT(b.w - b.y, oneLine * 1.8f);

    wide->text = words;
    RT(wide->gameObject())->SetSizeDelta({200, 1000});
    Step();
    b = RecordingBackend::Bounds(backend->calls[0]);
    EXPECT_LE(b.z - b.x, 200.5f);
    // More than two and a half line heights means at least three lines.
    EXPECT_GT(b.w - b.y, oneLine * 2.5f);

    // Without wrapping the line runs past the rectangle.
    wide->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    Step();
    b = RecordingBackend::Bounds(backend->calls[0]);
    EXPECT_GT(b.z - b.x, 400);
    EXPECT_NEAR(b.w - b.y, oneLine, 1);
}

TEST_F(TextTest, TruncateKeepsWholeLinesThatFit) {
    Text* text = Label("one two three four five six seven eight nine ten", {200, 110},
                       TextAnchor::UpperLeft);
    Step();
    ASSERT_EQ(backend->calls.size(), 1u);
    Vector4 b = RecordingBackend::Bounds(backend->calls[0]);
    int lineHeight = text->ActiveFont()->LineHeight(40);
    // Guards the division below.
    ASSERT_GT(lineHeight, 0);
    // The integer division counts the whole lines. With a line height of 48, for example, 110 / 48
    // = 2 lines, and so 96 pixels.
    EXPECT_NEAR(b.w - b.y, (110 / lineHeight) * lineHeight, 1.01f);
    // Too low for a single line: nothing shows.
    RT(text->gameObject())->SetSizeDelta({200, 10});
    Step();
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* text = Label("Fit me", {300, 60}, TextAnchor::MiddleCenter);
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 200;
    // Without wrapping the words stay on one line, so the width limits the font size as well as
    // the height.
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    Step();
    int small = text->LastFontSize();
    Vector4 b = RecordingBackend::Bounds(backend->calls[0]);
    EXPECT_LE(b.w - b.y, 60.5f);
    EXPECT_LE(b.z - b.x, 300.5f);
    // Above the minimum, so the size was really fitted and did not just fall back to the lower
    // bound.
    EXPECT_GT(small, 10);
    RT(text->gameObject())->SetSizeDelta({900, 300});
    Step();
    EXPECT_GT(text->LastFontSize(), small);
    EXPECT_LE(text->LastFontSize(), 200);
}

TEST_F(TextTest, PreferredSizeGrowsWithTheText) {
    Text* text = Label("ab", {1000, 100}, TextAnchor::UpperLeft);
    // Measured without running a frame: the preferred size has to follow the text directly.
    Vector2 shortSize = text->PreferredSize();
    text->text = "abababab";
    Vector2 longSize = text->PreferredSize();
    EXPECT_GT(shortSize.x, 0);
    // Four times the letters should be about four times as wide; asking for three leaves room for
    // any fixed margin.
    EXPECT_GT(longSize.x, shortSize.x * 3);
    EXPECT_NEAR(longSize.y, shortSize.y, 1);
}

}  // namespace
}  // namespace ui_test
