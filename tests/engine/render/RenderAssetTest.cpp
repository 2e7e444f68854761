/*
 * Asset tests write small files into a temporary root, load them by extensionless path through
 * Resources, and check either the decoded values or a null result with its log message. Font tests
 * point Resources at the shipped assets instead, rasterise text and inspect the alpha channel of
 * the result. Both groups depend on the process-wide asset root, so the fixture restores it in
 * TearDown and the font tests set it themselves before asking for a font.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/NoiseProfile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An asset root of its own, removed afterwards.
class RenderAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        root = fs::temp_directory_path() / ("render_assets_" + std::to_string(::getpid()));
        // A run that died before TearDown may have left a directory under a reused process id;
        // stale files there could satisfy a load that should fail.
        fs::remove_all(root);
        // This makes the root as well. Art has to exist before Write runs, because an ofstream
        // does not create directories.
        fs::create_directories(root / "Art");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The root goes back before the directory is deleted, so a later test in this process does
        // not look for assets in a directory that is gone.
        Resources::SetRoot(SLINGBALL_ASSETS_DIR);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next Load reads it.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // Every byte is 200, alpha included, so a loaded pixel reads 200 / 255 in each channel. A
    // failed ASSERT here leaves this helper but not the test that called it.
    void WritePng(const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
        std::string error;
        ASSERT_TRUE(Texture::SavePng(root / name, w, h, rgba, error)) << error;
    }
    fs::path root;
};

TEST_F(RenderAssets, SpriteFromPngWithItsSettings) {
    WritePng("Art/plain.png", 40, 20);
    WritePng("Art/panel.png", 48, 48);
    // The settings sit beside the image under the same base name, and loading the sprite picks
    // them up without being asked to.
    Write("Art/panel.sprite.json",
          R"({"pivot": [0, 1], "pixelsPerUnit": 16, "border": [8, 4, 8, 12]})");

    auto plain = Resources::Load<Sprite>("Art/plain");
    ASSERT_TRUE(plain);
    // With no settings file the pivot is the centre and the scale is 100 pixels a unit, so 40 × 20
    // pixels become 0.4 × 0.2 units.
    EXPECT_EQ(plain->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(plain->pixelsPerUnit(), 100);
    EXPECT_EQ(plain->size(), Vector2(0.4f, 0.2f));
    EXPECT_EQ(plain->texture()->width(), 40);
    EXPECT_NEAR(plain->texture()->GetPixel(3, 3).r, 200 / 255.f, 1e-6);

    auto panel = Resources::Load<Sprite>("Art/panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pivot(), Vector2(0, 1));
    EXPECT_FLOAT_EQ(panel->pixelsPerUnit(), 16);
    EXPECT_EQ(panel->border(), Vector4(8, 4, 8, 12));
    // 48 pixels at 16 a unit make 3 units each way.
    EXPECT_EQ(panel->size(), Vector2(3, 3));
    Bounds b = panel->bounds();  // pivot at the top-left corner
    // The pivot is a fraction of the size with y pointing up: (0, 1) puts the object at the
    // top-left, so y runs from 0 - 1 * 3 = -3 to 0.
    EXPECT_EQ(b.min(), Vector3(0, -3, 0));
    EXPECT_EQ(b.max(), Vector3(3, 0, 0));

    // The same file as a texture.
    auto texture = Resources::Load<Texture>("Art/panel");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->height(), 48);
}

TEST_F(RenderAssets, BrokenImagesAndSettingsAreErrorsNamingTheFile) {
    WritePng("Art/good.png", 8, 8);
    std::string good;
    {
        std::ifstream in(root / "Art/good.png", std::ios::binary);
        // A real PNG is read back as bytes so that its first half still starts like a PNG. That
        // drives the decoder past the format check into the truncated data, a different error from
        // the text file's.
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    Write("Art/text.png", "this is not an image at all");
    Write("Art/cut.png", good.substr(0, good.size() / 2));
    WritePng("Art/badmeta.png", 8, 8);
    Write("Art/badmeta.sprite.json", R"({"pixelsPerUnit": -3})");
    WritePng("Art/wideborder.png", 8, 8);
    // The first and third borders lie along the width: 5 + 5 = 10 pixels do not fit in an image 8
    // wide.
    Write("Art/wideborder.sprite.json", R"({"border": [5, 0, 5, 0]})");

    struct Case {
        const char* path;
        const char* fault;
    };
    const Case cases[] = {
        {"Art/text", "not a PNG image"},
        {"Art/cut", "malformed PNG"},
        {"Art/badmeta", "badmeta.sprite.json: 'pixelsPerUnit' must be a positive number"},
        {"Art/wideborder", "'border' is wider than the sprite"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message logged by an earlier one from satisfying the
        // checks below.
        LogCapture capture;
        EXPECT_FALSE(Resources::Load<Sprite>(c.path)) << c.path;
        // The image's full path is expected even when the fault lies in the settings file, as with
        // badmeta.
        EXPECT_TRUE(capture.Contains((root / c.path).string() + ".png")) << c.path;
        EXPECT_TRUE(capture.Contains(c.fault)) << c.path << ": " << capture.Lines().front();
    }
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<Sprite>("Art/missing"));
    EXPECT_TRUE(capture.Contains("Art/missing"));
}

TEST_F(RenderAssets, MaterialsAndNoiseProfilesFromJson) {
    Write("Art/Shadow.mat.json", R"({"tint": "#00000080", "darken": 0.25, "silhouette": true})");
    Write("Art/Shake.noise.json", R"({"amplitude": 0.4, "frequency": 12})");
    Write("Art/Bad.mat.json", R"({"darken": 2})");
    Write("Art/Bad.noise.json", R"({"frequency": 3})");

    // The requested type picks the file: "Art/Shadow" as a Material reads Shadow.mat.json, and
    // below "Art/Shake" as a NoiseProfile reads Shake.noise.json.
    auto material = Resources::Load<Material>("Art/Shadow");
    ASSERT_TRUE(material);
    EXPECT_TRUE(material->silhouette);
    // The last two hex digits are alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(material->tint.a, 128 / 255.f, 1e-3);
    Color c = material->Apply({1, 1, 1, 1});
    EXPECT_FLOAT_EQ(c.r, 0);
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-3);
    Material grey;
    grey.darken = 0.25f;
    // Darkening scales a channel by 1 - darken: 0.5 * 0.75 = 0.375.
    EXPECT_FLOAT_EQ(grey.Apply({1, 0.5f, 1, 1}).g, 0.375f);

    auto noise = Resources::Load<NoiseProfile>("Art/Shake");
    ASSERT_TRUE(noise);
    EXPECT_FLOAT_EQ(noise->amplitude, 0.4f);
    EXPECT_FLOAT_EQ(noise->frequency, 12);

    // One capture serves both loads, as the two messages differ in file name. "Art/Bad" names two
    // files, told apart by the type asked for.
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<Material>("Art/Bad"));
    EXPECT_TRUE(capture.Contains("Bad.mat.json: 'darken' must be a number from 0 to 1"));
    EXPECT_FALSE(Resources::Load<NoiseProfile>("Art/Bad"));
    // Amplitude has no default: a profile giving frequency alone is rejected.
    EXPECT_TRUE(capture.Contains("Bad.noise.json: 'amplitude' is missing"));
}

TEST(Fonts, RenderTextWrapAlignAndMeasure) {
    Resources::SetRoot(SLINGBALL_ASSETS_DIR);
    auto font = Font::Default();
    ASSERT_TRUE(font);
    TextStyle style;
    style.pixelSize = 24;
    style.color = {1, 0, 0, 1};

    TextImage hello = font->Render("Hello", style);
    EXPECT_GT(hello.width, 30);
    EXPECT_GE(hello.height, 20);
    // Rows are packed without padding, four bytes a pixel; the index arithmetic further down
    // relies on this.
    EXPECT_EQ(hello.rgba.size(), static_cast<size_t>(hello.width) * hello.height * 4);
    // Some pixel is solid red text; none is any other colour.
    int solid = 0;
    for (size_t i = 0; i < hello.rgba.size(); i += 4) {
        if (hello.rgba[i + 3] > 250) ++solid;
        if (hello.rgba[i + 3] > 0) {
            EXPECT_EQ(hello.rgba[i + 1], 0);
        }
    }
    EXPECT_GT(solid, 10);
    Vector2 measured = font->Measure("Hello", style);
    // Measure must agree exactly with the image Render makes, so layout can reserve space without
    // rasterising.
    EXPECT_EQ(measured, Vector2(hello.width, hello.height));

    // Wrapping breaks the line into several, each within the width.
    style.wrapWidth = 120;
    TextImage wrapped = font->Render("the quick brown fox jumps over the lazy dog", style);
    EXPECT_LE(wrapped.width, 120);
    // At least three lines are needed, with two pixels of slack in the total height.
    EXPECT_GE(wrapped.height, 3 * font->LineHeight(24) - 2);

    // Alignment moves short lines against the longest.
    auto firstInkColumn = [](const TextImage& image, int row0, int row1) {
        // Columns form the outer loop, so the first hit is the leftmost inked pixel among rows
        // row0 up to, but not including, row1. The image width comes back when there is no ink.
        for (int x = 0; x < image.width; ++x)
            for (int y = row0; y < row1; ++y)
                if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > 128) return x;
        return image.width;
    };
    // A width of zero turns wrapping off, leaving the newline as the sole break.
    style.wrapWidth = 0;
    const char* lines = "a much longer first line\nend";
    TextImage left = font->Render(lines, style);
    style.alignment = TextAlignment::Right;
    TextImage right = font->Render(lines, style);
    int lh = font->LineHeight(24);
    // Rows from lh down hold the second line, "end". Aligned right, it must start more than 50
    // pixels further right than when aligned left.
    EXPECT_LT(firstInkColumn(left, lh, left.height), firstInkColumn(right, lh, right.height) - 50);

    EXPECT_EQ(font->Render("", style).width, 0);
    EXPECT_TRUE(font->HasGlyphs("Hello"));

    // A word longer than the line is cut to fit.
    style.alignment = TextAlignment::Left;
    style.wrapWidth = 60;
    TextImage cut = font->Render("abcdefghijklmnopqrstuvwxyz", style);
    EXPECT_LE(cut.width, 60);
    EXPECT_GE(cut.height, 3 * lh);
}

TEST(Fonts, CharactersTheFontLacksComeFromTheFallback) {
    Resources::SetRoot(SLINGBALL_ASSETS_DIR);
    auto font = Font::Default();
    ASSERT_TRUE(font);
    const char* chinese = "\xE5\xBC\x80\xE5\xA7\x8B";  // two characters DejaVu Sans lacks
    EXPECT_FALSE(font->HasGlyphs(chinese));
    auto fallback = Font::Fallback();
    ASSERT_TRUE(fallback) << "no fallback font installed (scripts/deps.sh installs one)";
    TextStyle style;
    style.pixelSize = 30;
    // Counts pixels more than half opaque. Starting at byte 3 and stepping by 4 visits alpha
    // alone, so the text colour does not matter.
    auto ink = [](const TextImage& image) {
        int n = 0;
        for (size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 128;
        return n;
    };
    // Drawn through the shipped font, the characters look as the fallback draws them.
    int fromFallback = ink(fallback->Render(chinese, style));
    EXPECT_GT(fromFallback, 50);
    EXPECT_EQ(ink(font->Render(chinese, style)), fromFallback);
    // Mixed with Latin text on one line: both parts are there.
    TextImage mixed = font->Render(std::string("Go ") + chinese, style);
    // The space adds no ink, so the count for the mixed line is the sum of its two parts.
    EXPECT_EQ(ink(mixed), ink(font->Render("Go", style)) + fromFallback);
    // Without spaces, Chinese text still wraps.
    style.wrapWidth = 70;
    // Six characters at size 30 against a width of 70: with about two to a line, they need three
    // lines.
    TextImage wrapped = font->Render(std::string(chinese) + chinese + chinese, style);
    EXPECT_LE(wrapped.width, 70);
    EXPECT_GE(wrapped.height, 3 * font->LineHeight(30) - 2);
}

// Every character of the shipped Chinese string table can be drawn, by the shipped font or the
// fallback.
TEST(Fonts, EveryCharacterOfTheChineseTableHasAGlyph) {
    Resources::SetRoot(SLINGBALL_ASSETS_DIR);
    auto font = Font::Default();
    auto fallback = Font::Fallback();
    ASSERT_TRUE(font);
    ASSERT_TRUE(fallback) << "no fallback font installed (scripts/deps.sh installs one)";
    std::ifstream in(std::string(SLINGBALL_ASSETS_DIR) + "/Tables/StringTemplate_Chinese.txt",
                     std::ios::binary);
    // The extra parentheses around the first argument stop this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    std::set<std::string> missing;
    size_t characters = 0;
    for (size_t at = 0; at < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length of a UTF-8 sequence: 0xE5 falls in the 0xE0 to 0xEF
        // range, so three bytes are taken. This holds while the text is valid UTF-8 and `at`
        // stands on the start of a character.
        size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        std::string ch = text.substr(at, length);
        at += length;
        if (lead < 0x20) continue;  // line breaks
        ++characters;
        if (!font->HasGlyphs(ch) && !fallback->HasGlyphs(ch)) missing.insert(ch);
    }
    // Guards against passing on a nearly empty table, where nothing could be missing.
    EXPECT_GT(characters, 1000u);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
}  // namespace engine
