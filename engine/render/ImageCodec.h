#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// PNG files to and from RGBA8 rows (straight alpha, top row first, tightly packed). Implemented
// by the SDL backend (SdlImageCodec.cpp), so that only backend files include SDL.

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes the bytes of a PNG file; false with `error` set when they are not a PNG or malformed.
bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
// False with `error` set when the file cannot be written.
bool EncodePngFile(const std::filesystem::path& file, int width, int height,
                   const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
