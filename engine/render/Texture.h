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
// uploads it to its backend when something first draws it and again after SetPixels. A texture
// from a PNG file knows its size at once and decodes its pixels on their first use (drawing,
// Pixels, GetPixel, Silhouette): a run that draws nothing decodes nothing.
class Texture : public Asset {
public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    const std::vector<uint8_t>& Pixels() const;
    // The pixel at (x, y) from the top-left corner; clear outside the image.
    Color GetPixel(int x, int y) const;

    // Replaces the image (a size of 0 × 0 is allowed) and bumps Version().
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t Version() const { return mVersion; }

    // The same image with every pixel white and its alpha kept: drawn with a colour it becomes
    // a flat silhouette of that colour (shadow materials). Made on first use.
    std::shared_ptr<Texture> Silhouette() const;

    // A texture of the PNG file `file`, its structure checked and its size read now, its pixels
    // decoded on first use; nullptr with `error` set when the file is missing, not a PNG or
    // malformed. Image data that still fails to decode is logged with the file and reads as
    // clear pixels of the image's size.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string& error);
    // False while the pixels of a texture loaded from a file wait for their first use.
    bool IsDecoded() const { return mEncoded.empty(); }
    // Writes RGBA8 rows (top first) as a PNG file; false with `error` set on failure.
    static bool SavePng(const std::filesystem::path& file, int width, int height,
                        const std::vector<uint8_t>& rgba, std::string& error);

private:
    // Decodes mEncoded into mPixels, once.
    void Decode() const;

    int mWidth = 0;
    int mHeight = 0;
    mutable std::vector<uint8_t> mPixels;
    // The PNG file's bytes and name until the pixels are decoded.
    mutable std::string mEncoded;
    std::string mFile;
    uint64_t mVersion = 1;
    mutable std::shared_ptr<Texture> mSilhouette;
    mutable uint64_t mSilhouetteVersion = 0;
};

}  // namespace engine
