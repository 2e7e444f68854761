// The layer data decoders on their own: base64, zlib and gzip, CSV.
#include <gtest/gtest.h>

#include <random>

#include "engine/tiled/TiledLayerData.h"
#include "tests/engine/tiled/TiledTestFiles.h"

using namespace engine;
using tiled_test::Base64;
using tiled_test::Compress;
using tiled_test::GidBytes;

namespace {

// The text grows by one byte per pass from empty, so lengths 0 to 11 give each remainder modulo
// three four times, including the empty input.
TEST(TiledBase64, RoundTripsEveryTailLengthWithAndWithoutPaddingAndBlanks) {
    std::string bytes;
    for (int n = 0; n < 12; ++n) {
        std::string encoded = Base64(bytes);
        std::string out;
        EXPECT_EQ(DecodeTiledBase64(encoded, out), "") << encoded;
        EXPECT_EQ(out, bytes);
        // When the length is a multiple of three there is no '=', find returns npos and substr
        // keeps the whole text, so this pass repeats the plain one.
        std::string unpadded = encoded.substr(0, encoded.find('='));
        EXPECT_EQ(DecodeTiledBase64(unpadded, out), "") << unpadded;
        EXPECT_EQ(out, bytes);
        // The halfway cut can fall inside a group of four characters: a four-character text is
        // split after two. The decoder therefore has to skip blanks between any two characters,
        // not just between groups.
        std::string spaced = "\n   " + encoded.substr(0, encoded.size() / 2) + "\r\n\t" +
                             encoded.substr(encoded.size() / 2) + "  \n";
        EXPECT_EQ(DecodeTiledBase64(spaced, out), "");
        EXPECT_EQ(out, bytes);
        // The cast wraps the values to 200, 237, 18 and so on, so the data includes bytes with the
        // top bit set.
        bytes.push_back(char(n * 37 + 200));
    }
}

TEST(TiledBase64, RefusesMalformedText) {
    // A single character left over carries only six bits, too few for a byte, which rules out "A"
    // and "AAAAA". The others have padding that is misplaced or of the wrong length, or characters
    // outside the standard alphabet, such as the '-' and '_' of the URL variant.
    for (const char* bad : {"A", "AAAAA", "AB=C", "A===", "AAAA=", "AA*A", "AA-_", "AAA==="}) {
        std::string out;
        EXPECT_EQ(DecodeTiledBase64(bad, out), "bad base64 data") << bad;
    }
}

TEST(TiledInflate, ZlibAndGzipRoundTrip) {
    // The fixed seed makes the data the same on every run.
    std::mt19937 rng(7);
    std::string bytes(4000, '\0');
    for (char& c : bytes) c = char(rng() % 6);  // compressible, like tile ids
    for (bool gzip : {false, true}) {
        std::string out;
        // The limit equals the real size exactly, so this also pins that a stream filling the
        // layer to its last byte is not reported as too long.
        EXPECT_EQ(InflateTiledData(Compress(bytes, gzip), bytes.size(), out), "");
        EXPECT_EQ(out, bytes);
    }
}

TEST(TiledInflate, OutputIsBoundedByTheLayerSize) {
    // A megabyte of zeros in a few hundred bytes must not be inflated past the 8 expected.
    std::string bomb = Compress(std::string(1 << 20, '\0'), false);
    // The bound test means something only if the input really is tiny next to its megabyte of
    // output.
    ASSERT_LT(bomb.size(), 2000u);
    std::string out;
    EXPECT_EQ(InflateTiledData(bomb, 8, out),
              "layer data decompresses to more than width x height tiles");
    EXPECT_EQ(out.size(), 8u);
}

TEST(TiledInflate, ReportsShortAndBrokenStreams) {
    std::string out;
    // Two gids make 8 bytes while 12 are expected, and at four bytes a tile the message turns
    // these into 2 and 3 tiles.
    std::string two = Compress(GidBytes({1, 2}), true);
    EXPECT_EQ(InflateTiledData(two, 12, out), "layer data holds 2 tiles, the layer has 3");
    std::string odd = Compress("abcde", false);
    EXPECT_EQ(InflateTiledData(odd, 8, out),
              "layer data is 5 bytes long, not a whole number of tiles (the layer has 2)");
    // Half a gzip stream never reaches its end marker, so it gets a different error from a
    // complete stream that holds too few tiles.
    EXPECT_EQ(InflateTiledData(two.substr(0, two.size() / 2), 8, out),
              "compressed layer data is cut short");
    EXPECT_EQ(InflateTiledData("", 8, out), "compressed layer data is cut short");
    // rfind with position 0 is a prefix test, leaving the rest of the message free. The letter 'x'
    // is 0x78, a usual first byte of zlib data, but 0x7878 is not a multiple of 31, so the header
    // check fails.
    EXPECT_EQ(InflateTiledData(std::string(16, 'x'), 8, out).rfind("bad compressed layer data", 0),
              0u);
}

TEST(TiledCsv, ReadsTiledsLayoutAndFlagBits) {
    // The vector is reused without clearing, so the later comparison with {1, 2} also proves that
    // a call replaces the six earlier values.
    std::vector<std::uint32_t> gids;
    // 3221225478 is 0xC0000006: gid 6 with the top two bits set. It does not fit a signed 32-bit
    // integer and must come through with its flags intact.
    EXPECT_EQ(DecodeTiledCsv("\n1,2,3,\n4,5,3221225478\n", 6, gids), "");
    EXPECT_EQ(gids, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 3221225478u}));
    EXPECT_EQ(DecodeTiledCsv(" 1 , 2 ,", 2, gids), "");  // blanks and a trailing comma
    EXPECT_EQ(gids, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(DecodeTiledCsv("  ", 0, gids), "");
}

TEST(TiledCsv, RefusesMalformedText) {
    std::vector<std::uint32_t> gids;
    struct Case {
        const char* text;
        std::size_t expected;
        const char* error;
    };
    // Positions count from zero: in "1,0x2" the 'x' is character 3, after the '0' has been read as
    // a number.
    for (const Case& c : {
             Case{"", 2, "layer data holds 0 tiles, the layer has 2"},
             Case{"1,2", 3, "layer data holds 2 tiles, the layer has 3"},
             Case{"1,2,3", 2, "layer data holds more than 2 tiles, the layer has 2"},
             Case{"1,,2", 3, "bad CSV layer data: expected a tile id at character 2"},
             Case{"1,-2", 2, "bad CSV layer data: expected a tile id at character 2"},
             Case{"1 2", 2, "bad CSV layer data: unexpected character at 2"},
             Case{"1,0x2", 2, "bad CSV layer data: unexpected character at 3"},
             Case{"99999999999", 1, "bad CSV layer data: tile id out of range"},
         }) {
        EXPECT_EQ(DecodeTiledCsv(c.text, c.expected, gids), c.error) << c.text;
        // Even a failed call may not leave more entries than the layer has cells.
        EXPECT_LE(gids.size(), c.expected);
    }
}

TEST(TiledLayerData, DispatchesOnEncodingAndCompression) {
    std::vector<std::uint32_t> gids;
    std::string bytes = GidBytes({7, 0x80000001u});
    EXPECT_EQ(DecodeTiledLayerData(Base64(bytes), "base64", "", 2, gids), "");
    EXPECT_EQ(gids, (std::vector<std::uint32_t>{7, 0x80000001u}));
    EXPECT_EQ(DecodeTiledLayerData(Base64(Compress(bytes, true)), "base64", "gzip", 2, gids), "");
    EXPECT_EQ(gids[1], 0x80000001u);
    // The text and the tile count are valid, so only the compression name can cause the refusal.
    EXPECT_EQ(DecodeTiledLayerData("1,2", "csv", "zlib", 2, gids),
              "CSV layer data cannot be compressed");
    // "AAAA" decodes to three bytes, which is no whole tile, yet the expected error names the
    // compression.
    EXPECT_EQ(DecodeTiledLayerData("AAAA", "base64", "lz4", 2, gids),
              "unsupported layer data compression 'lz4'");
    EXPECT_EQ(DecodeTiledLayerData(Base64(bytes + "x"), "base64", "", 2, gids),
              "layer data is 9 bytes long, not a whole number of tiles (the layer has 2)");
}

}  // namespace
