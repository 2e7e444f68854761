/*
 * Walks the chunks of a PNG in memory without decompressing any pixels and reports the size from
 * its header. Each chunk up to IEND has to fit in the bytes and match its CRC, and at least one
 * has to be IDAT. The first failure ends the walk with its reason in `error`; bytes after IEND are
 * not looked at.
 */
#include "engine/render/PngStructure.h"

#include <array>
#include <cstring>

#include <zlib.h>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kIhdrLength = 13;

uint32_t BigEndian32(const uint8_t* p) {
    // The bytes are widened first, because a plain uint8_t would be promoted to a signed int
    // before the shift.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool Malformed(std::string& error, const std::string& fault) {
    error = "malformed PNG: " + fault;
    return false;
}

}  // namespace

// The size is written as soon as the header is read, so it counts only when the result is true.
bool ReadPngSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    if (bytes.size() < kSignature.size() ||
        std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0) {
        error = "not a PNG image";
        return false;
    }
    size_t at = kSignature.size();
    bool first = true, sawData = false;
    while (true) {
        // Each chunk: its data length, a four-letter type, the data, a CRC of type and data.
        if (bytes.size() - at < 12) return Malformed(error, "the file ends inside a chunk");
        const uint32_t length = BigEndian32(&bytes[at]);
        // The 12 bytes are the length, type and CRC around the data. Comparing with what is left,
        // instead of adding to `length`, avoids wrapping on a huge value.
        if (length > bytes.size() - at - 12)
            return Malformed(error, "the file ends inside a chunk");
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = type + 4;
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(4 + length));
        if (crc != BigEndian32(data + length))
            return Malformed(error, "chunk '" + std::string(type, type + 4) + "' fails its CRC");
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        // One comparison catches both a different first chunk and a second header.
        if (first != isHeader) return Malformed(error, "the IHDR chunk must come first, once");
        if (isHeader) {
            if (length != kIhdrLength) return Malformed(error, "the IHDR chunk has a wrong size");
            const uint32_t w = BigEndian32(data), h = BigEndian32(data + 4);
            if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
                return Malformed(error, "an image of " + std::to_string(w) + " x " +
                                            std::to_string(h) + " pixels (at most " +
                                            std::to_string(kMaxImageSide) + " a side)");
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
        first = false;
        sawData = sawData || std::memcmp(type, "IDAT", 4) == 0;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        // The fit check keeps `at` within the bytes, so the subtraction at the top cannot wrap.
        // The header chunk moves it from 8 to 33.
        at += 12 + length;
    }
    if (!sawData) return Malformed(error, "no image data");
    return true;
}

}  // namespace engine
