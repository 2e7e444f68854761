#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// The largest image side a texture may have: an image is decoded only when first drawn, so its
// size, read from the header, must be safe to allocate then.
constexpr int kMaxImageSide = 16384;

// Checks the structure of a PNG file's bytes without decoding the image: the signature, the
// IHDR chunk first with a size of 1 to kMaxImageSide a side, every chunk whole with a matching
// CRC, image data, and the IEND chunk. Sets the image's size, or returns false with `error`
// ("not a PNG image", or "malformed PNG: " and the fault).
bool ReadPngSize(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);

}  // namespace engine
