/*
 * Builds small PNG files in a temporary asset root and checks how they are read at two stages: the
 * structure check on the raw bytes, and the later decoding of pixels. The fixture saves one good
 * image and keeps its bytes; tests split those bytes into chunks, alter them and join them again
 * with recomputed CRCs, so that a refusal comes from the intended fault. The remaining tests load
 * images through Resources or Texture and watch when decoding happens, what replaces it and what a
 * failed decode leaves behind.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/PngStructure.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The chunks of a PNG file, to take a real file apart, change it and put it together again
// with correct CRCs (or, when asked, a wrong one).
struct PngChunks {
    struct Chunk {
        std::string type;
        std::string data;
        bool badCrc = false;
    };

    // Skips the 8-byte signature, then steps from chunk to chunk. Each has 12 bytes besides its
    // data: length, type and CRC, 4 bytes each, so an empty IEND still moves the position by 12.
    // The stored CRC is dropped because Bytes works out a new one.
    explicit PngChunks(const std::string& file) {
        size_t at = 8;
        while (at + 12 <= file.size()) {
            const auto* p = reinterpret_cast<const uint8_t*>(file.data() + at);
            const uint32_t length = (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
            chunks.push_back({file.substr(at + 4, 4), file.substr(at + 8, length)});
            at += 12 + length;
        }
    }

    // Returns the first match, as a reference into the vector: removing or adding chunks can
    // invalidate it.
    Chunk& Find(const std::string& type) {
        for (Chunk& c : chunks)
            if (c.type == type) return c;
        // ADD_FAILURE does not leave the function, so a reference must still be returned; front
        // needs at least one chunk.
        ADD_FAILURE() << "no chunk " << type;
        return chunks.front();
    }
    void Remove(const std::string& type) {
        std::erase_if(chunks, [&](const Chunk& c) { return c.type == type; });
    }

    std::string Bytes() const {
        std::string out = "\x89PNG\r\n\x1a\n";
        for (const Chunk& c : chunks) {
            out += BigEndian(static_cast<uint32_t>(c.data.size()));
            std::string body = c.type + c.data;
            // The CRC covers type and data but not the length. Flipping its lowest bit for badCrc
            // is enough to make it wrong.
            uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()),
                              static_cast<uInt>(body.size()));
            out += body + BigEndian(static_cast<uint32_t>(c.badCrc ? crc ^ 1 : crc));
        }
        return out;
    }

    // PNG integers are stored with the highest byte first: 258 becomes 0, 0, 1, 2. The braced list
    // keeps zero bytes, which a C string would end at.
    static std::string BigEndian(uint32_t v) {
        return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    }

    std::vector<Chunk> chunks;
};

class TextureDecode : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        root = fs::temp_directory_path() / ("texture_decode_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Art");
        Resources::SetRoot(root);
        // A 6 x 4 image, each pixel's red its column and green its row.
        std::vector<uint8_t> rgba;
        // The factors keep the largest values within a byte: the last pixel (5, 3) has red 5 * 40
        // = 200 and green 3 * 60 = 180.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                rgba.insert(rgba.end(), {uint8_t(x * 40), uint8_t(y * 60), 9, 255});
        std::string error;
        ASSERT_TRUE(Texture::SavePng(root / "Art/grid.png", 6, 4, rgba, error)) << error;
        std::ifstream in(root / "Art/grid.png", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    void TearDown() override {
        Resources::SetRoot(SLINGBALL_ASSETS_DIR);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before a test loads it.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // The span only views the string, which must outlive its use.
    static std::span<const uint8_t> Span(const std::string& bytes) {
        return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    }

    fs::path root;
    std::string good;
};

TEST_F(TextureDecode, TheStructureCheckReadsTheSizeAndRefusesBrokenFiles) {
    int width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(ReadPngSize(Span(good), width, height, error)) << error;
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);

    // Width and height are the first 8 bytes of the IHDR data. The CRC is made anew, so a refusal
    // is about the size itself.
    auto withHeader = [&](uint32_t w, uint32_t h) {
        PngChunks png(good);
        png.Find("IHDR").data.replace(0, 8, PngChunks::BigEndian(w) + PngChunks::BigEndian(h));
        return png.Bytes();
    };
    auto edited = [&](auto change) {
        PngChunks png(good);
        change(png);
        return png.Bytes();
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // Without IEND the reader runs out of bytes while still expecting a chunk, hence the same
    // fault as for a truncated file.
    const Case cases[] = {
        {"text", "this is not an image at all", "not a PNG image"},
        {"signature only", good.substr(0, 8), "ends inside a chunk"},
        {"cut in half", good.substr(0, good.size() / 2), "ends inside a chunk"},
        {"no end chunk", edited([](PngChunks& p) { p.Remove("IEND"); }), "ends inside a chunk"},
        {"data fails its CRC", edited([](PngChunks& p) { p.Find("IDAT").badCrc = true; }),
         "chunk 'IDAT' fails its CRC"},
        {"header not first", edited([](PngChunks& p) { std::swap(p.chunks[0], p.chunks[1]); }),
         "IHDR chunk must come first"},
        {"no image data", edited([](PngChunks& p) { p.Remove("IDAT"); }), "no image data"},
        {"zero width", withHeader(0, 4), "an image of 0 x 4 pixels"},
        {"too tall", withHeader(6, kMaxImageSide + 1), "at most 16384 a side"},
    };
    for (const Case& c : cases) {
        // Cleared so that the message of the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(ReadPngSize(Span(c.bytes), width, height, error)) << c.name;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.name << ": " << error;
    }
    error.clear();
    // The limit is inclusive. The image data still holds 6 x 4 pixels, so passing also shows that
    // this check does not compare the data with the header's size.
    EXPECT_TRUE(ReadPngSize(Span(withHeader(kMaxImageSide, 1)), width, height, error)) << error;
    EXPECT_EQ(width, kMaxImageSide);
}

TEST_F(TextureDecode, PixelsAreDecodedOnFirstUseOnly) {
    auto texture = Resources::Load<Texture>("Art/grid");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 4);
    EXPECT_FALSE(texture->IsDecoded());
    // A sprite takes the size from the header; making it decodes nothing.
    auto sprite = Resources::Load<Sprite>("Art/grid");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->rect().width, 6);
    // Must come before the GetPixel call below, which triggers decoding.
    EXPECT_FALSE(sprite->texture()->IsDecoded());

    Color pixel = texture->GetPixel(5, 3);
    EXPECT_TRUE(texture->IsDecoded());
    EXPECT_NEAR(pixel.r, 200 / 255.f, 1e-4);
    EXPECT_NEAR(pixel.g, 180 / 255.f, 1e-4);
    EXPECT_EQ(texture->Pixels().size(), 6u * 4 * 4);
    // The silhouette of a texture not yet decoded is made from its real pixels.
    EXPECT_NEAR(sprite->texture()->Silhouette()->GetPixel(1, 1).a, 1, 1e-4);
    // The picture's own red at (1, 1) is 40, about 0.16, so a value of 1 shows that the silhouette
    // replaces the colour.
    EXPECT_NEAR(sprite->texture()->Silhouette()->GetPixel(1, 1).r, 1, 1e-4);
}

TEST_F(TextureDecode, NewPixelsReplaceAnImageNotYetDecoded) {
    std::string error;
    auto texture = Texture::LoadPng(root / "Art/grid.png", error);
    ASSERT_TRUE(texture) << error;
    const uint64_t version = texture->Version();
    // Set before anything has decoded the file: the 6 x 4 image must not come back when Pixels is
    // called afterwards.
    texture->SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_TRUE(texture->IsDecoded());
    EXPECT_EQ(texture->width(), 1);
    EXPECT_EQ(texture->Pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_GT(texture->Version(), version);
}

TEST_F(TextureDecode, ImageDataThatFailsToDecodeIsLoggedAndDrawnClear) {
    // Whole chunks with good CRCs around image data that is not a compressed stream.
    PngChunks png(good);
    // Keeping the length and a correct CRC lets the file pass the structure check, so loading
    // succeeds and the fault appears at the first use of the pixels.
    png.Find("IDAT").data.assign(png.Find("IDAT").data.size(), '\xff');
    Write("Art/garbled.png", png.Bytes());
    auto texture = Resources::Load<Texture>("Art/garbled");
    ASSERT_TRUE(texture);
    // Capturing starts after the load and before Pixels, the call that decodes and logs.
    LogCapture capture;
    const std::vector<uint8_t>& pixels = texture->Pixels();
    // The size from the header stands, giving 6 * 4 * 4 = 96 zero bytes, which is fully
    // transparent.
    EXPECT_EQ(pixels, std::vector<uint8_t>(6 * 4 * 4, 0));
    EXPECT_EQ(texture->width(), 6);
    EXPECT_TRUE(capture.Contains((root / "Art/garbled.png").string())) << capture.Lines().size();
    EXPECT_TRUE(capture.Contains("malformed PNG"));
    // Logged once: the clear pixels stand from then on.
    const size_t logged = capture.Lines().size();
    texture->GetPixel(0, 0);
    EXPECT_EQ(capture.Lines().size(), logged);
}

}  // namespace
}  // namespace engine
