#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

// An image in memory: tightly packed RGBA8 rows (straight alpha), top row first. Loaded from
// PNG files by the asset store ("Showcase/ball" reads "Showcase/ball.png"); the render system
// uploads it to its backend when something first draws it and again after SetPixels.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::vector<uint8_t>& Pixels() const { return mPixels; }
    // The pixel at (x, y) from the top-left corner; clear outside the image.
    Color GetPixel(int x, int y) const;

    // Replaces the image (a size of 0 × 0 is allowed) and bumps Version().
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t Version() const { return mVersion; }

    // The same image with every pixel white and its alpha kept: drawn with a colour it becomes
    // a flat silhouette of that colour (shadow materials). Made on first use.
    std::shared_ptr<Texture> Silhouette() const;

    // Decodes a PNG file; nullptr with `error` set when the file is missing or not a valid PNG.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string& error);
    // Writes RGBA8 rows (top first) as a PNG file; false with `error` set on failure.
    static bool SavePng(const std::filesystem::path& file, int width, int height,
                        const std::vector<uint8_t>& rgba, std::string& error);

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mPixels;
    uint64_t mVersion = 1;
    mutable std::shared_ptr<Texture> mSilhouette;
    mutable uint64_t mSilhouetteVersion = 0;
};

}  // namespace engine
