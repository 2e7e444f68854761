/*
 * Checks GIF decoding and playback timing against small sample files whose pixels are known.
 * DecodeGif turns bytes into fully composed RGBA frames with delays and a loop count, and FrameAt
 * maps a playing time to a frame index. Bad or oversized input has to come back as an empty result
 * with a text in `error`.
 */
#include "platform/moregame/GifAnimation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace slingball {
namespace {

const std::filesystem::path kData =
    std::filesystem::path(SLINGBALL_SOURCE_DIR) / "tests/data/moregame";

std::vector<uint8_t> Bytes(const std::string& name) {
    // A missing sample gives an empty vector, which DecodeGif refuses, so the test fails with a
    // message at its first assertion.
    std::ifstream in(kData / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixel (x, y) of a frame as 0xRRGGBBAA.
uint32_t Pixel(const GifAnimation& a, size_t frame, int x, int y) {
    // Rows are stored top to bottom with four bytes a pixel. With a width of 4, pixel (1, 2)
    // starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &a.frames[frame].rgba[(static_cast<size_t>(y) * a.width + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF, kWhite = 0xFFFFFFFF,
                   kClear = 0;

// disposal.gif (tools/art/gen_moregame.py): red canvas kept; green through a transparent index,
// then cleared; blue, then the picture before it restored; white.
TEST(GifAnimationTest, FramesAreComposedWithEveryDisposalTransparencyAndDelay) {
    std::string error;
    auto gif = DecodeGif(Bytes("disposal.gif"), error);
    ASSERT_TRUE(gif) << error;
    ASSERT_EQ(gif->frames.size(), 4u);
    EXPECT_EQ(gif->width, 4);
    EXPECT_EQ(gif->loopCount, 3);

    EXPECT_EQ(Pixel(*gif, 0, 1, 1), kRed);
    EXPECT_EQ(Pixel(*gif, 1, 1, 1), kGreen);
    EXPECT_EQ(Pixel(*gif, 1, 2, 1), kRed) << "a transparent index keeps what is below";
    EXPECT_EQ(Pixel(*gif, 1, 2, 2), kGreen);
    // Frame 2 was cleared to transparent after it showed; frame 3 draws over that.
    EXPECT_EQ(Pixel(*gif, 2, 1, 1), kClear);
    EXPECT_EQ(Pixel(*gif, 2, 0, 0), kBlue);
    EXPECT_EQ(Pixel(*gif, 2, 3, 3), kRed);
    // Frame 3's blue was taken back: the canvas is as before it, plus frame 4's white.
    EXPECT_EQ(Pixel(*gif, 3, 0, 0), kRed);
    EXPECT_EQ(Pixel(*gif, 3, 2, 2), kClear);
    EXPECT_EQ(Pixel(*gif, 3, 3, 3), kWhite);

    std::vector<float> delays;
    for (const GifFrame& f : gif->frames) delays.push_back(f.delaySeconds);
    EXPECT_EQ(delays, (std::vector<float>{0.2f, 0.1f, 0.3f, 0.4f})) << "a delay of 0 is 0.1 s";
}

TEST(GifAnimationTest, FrameAtFollowsTheDelaysAndStopsAfterTheLoopCount) {
    std::string error;
    auto gif = DecodeGif(Bytes("disposal.gif"), error);
    ASSERT_TRUE(gif) << error;
    // The delays 0.2, 0.1, 0.3 and 0.4 s start the frames at 0, 0.2, 0.3 and 0.6 s, and one play
    // lasts 1.0 s. The later samples lie 0.05 s past a boundary, so float rounding cannot tip them
    // into the neighbouring frame.
    EXPECT_EQ(gif->FrameAt(0), 0u);
    EXPECT_EQ(gif->FrameAt(0.25), 1u);
    EXPECT_EQ(gif->FrameAt(0.35), 2u);
    EXPECT_EQ(gif->FrameAt(0.65), 3u);
    EXPECT_EQ(gif->FrameAt(1.05), 0u) << "the second play";
    EXPECT_EQ(gif->FrameAt(3.05), 3u) << "after three plays the last frame stays";
    // A loop count of 0 removes the end: 3.05 s is 0.05 s into the fourth play, so frame 0 shows
    // again.
    gif->loopCount = 0;
    EXPECT_EQ(gif->FrameAt(3.05), 0u) << "forever";
}

TEST(GifAnimationTest, InterlacedRowsLandInPlaceAndNoLoopExtensionPlaysOnce) {
    std::string error;
    auto gif = DecodeGif(Bytes("interlaced.gif"), error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->loopCount, 1);
    for (int y = 0; y < 10; ++y) {
        // Interlaced files store rows out of order. Giving each row its own grey, such as 144 for
        // row 9, makes a misplaced row visible.
        const uint32_t grey = uint32_t(y * 16);
        EXPECT_EQ(Pixel(*gif, 0, 2, y), (grey << 24) | (grey << 16) | (grey << 8) | 0xFF) << y;
    }
}

TEST(GifAnimationTest, MalformedInputIsAnErrorNeverACrash) {
    std::vector<uint8_t> whole = Bytes("disposal.gif");
    // Thirteen bytes are the GIF signature and the screen descriptor, with no frame after them.
    // The last case drops only the final byte, so complete frames without an end mark are refused
    // as well.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not a gif", {'h', 'e', 'l', 'l', 'o'}},
        {"header only", std::vector<uint8_t>(whole.begin(), whole.begin() + 13)},
        {"cut in a frame", std::vector<uint8_t>(whole.begin(), whole.begin() + 40)},
        {"no trailer", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
    };
    for (const auto& [name, bytes] : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy the check
        // for this one.
        std::string error;
        EXPECT_FALSE(DecodeGif(bytes, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(GifAnimationTest, LimitsOnCanvasAndFramesRefuseBeforeDecoding) {
    std::vector<uint8_t> bytes = Bytes("disposal.gif");
    std::string error;
    // The limits are canvas pixels, frames, and pixels over all frames. This file has 16, 4 and 4
    // * 16 = 64, so 15, 3 and 48 each trip one limit. The last call passes with the exact values,
    // which shows that the limits are inclusive.
    EXPECT_FALSE(DecodeGif(bytes, error, GifLimits{15, 100, 1000}));
    EXPECT_NE(error.find("canvas"), std::string::npos) << error;
    EXPECT_FALSE(DecodeGif(bytes, error, GifLimits{16, 3, 1000}));
    EXPECT_NE(error.find("more than 3 frames"), std::string::npos) << error;
    EXPECT_FALSE(DecodeGif(bytes, error, GifLimits{16, 100, 48}));
    EXPECT_NE(error.find("pixels in all"), std::string::npos) << error;
    EXPECT_TRUE(DecodeGif(bytes, error, GifLimits{16, 4, 64}));
}

TEST(GifAnimationTest, AFileErrorNamesTheFile) {
    std::string error;
    EXPECT_FALSE(LoadGifFile(kData / "missing.gif", error));
    EXPECT_NE(error.find("missing.gif"), std::string::npos);
    auto game = LoadGifFile(kData / "rocketrush.gif", error);
    ASSERT_TRUE(game) << error;
    EXPECT_EQ(game->frames.size(), 12u);
    // Zero is the endless loop, unlike the 1 given to a file without a loop extension.
    EXPECT_EQ(game->loopCount, 0);
}

}  // namespace
}  // namespace slingball
