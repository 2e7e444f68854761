#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace slingball {

// One picture of an animated GIF, already composed over the frames before it: the whole canvas
// as tightly packed RGBA8 rows (straight alpha), top row first, and how long it stays.
struct GifFrame {
    std::vector<uint8_t> rgba;
    float delaySeconds = 0.1f;
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    // Times the animation plays; 0 plays it forever (the looping extension's count), 1 without
    // that extension.
    int loopCount = 1;
    std::vector<GifFrame> frames;

    float DurationSeconds() const;
    // The frame shown `seconds` after the start, with the loop count applied (the last frame
    // stays once the plays are over).
    size_t FrameAt(double seconds) const;
};

// What a downloaded GIF may cost before it is refused: canvas pixels and frames, and the two
// multiplied (the memory of the composed frames is four bytes for each).
struct GifLimits {
    int64_t maxCanvasPixels = 1024 * 1024;
    int maxFrames = 400;
    int64_t maxTotalPixels = 24 * 1024 * 1024;
};

// Decodes a GIF with giflib, record by record so that the limits hold before anything large is
// allocated. Handles the frame disposals (keep, clear to transparent, back to the previous
// picture), transparency, interlacing, delays (below 0.02 s they count as 0.1 s, as browsers
// do) and the looping extension. Nothing, with `error` saying why, for a malformed GIF or one
// past the limits.
std::optional<GifAnimation> DecodeGif(std::span<const uint8_t> bytes, std::string& error,
                                      const GifLimits& limits = {});

// DecodeGif of a file's bytes; the error names the file.
std::optional<GifAnimation> LoadGifFile(const std::filesystem::path& file, std::string& error,
                                        const GifLimits& limits = {});

}  // namespace slingball
