/*
 * Keeps an image either as the bytes of its PNG file or as decoded pixels. LoadPng takes only the
 * size from the file; Pixels decodes on its first call, and GetPixel and Silhouette go through it.
 * SetPixels replaces either form and raises the version, which tells the silhouette cache that its
 * copy is stale.
 */
#include "engine/render/Texture.h"

#include <span>

#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PngStructure.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadTextureAsset(const std::filesystem::path& file, std::string_view,
                                        std::string& error) {
    return Texture::LoadPng(file, error);
}

struct TextureLoaders {
    TextureLoaders() { Resources::RegisterLoader(typeid(Texture), ".png", LoadTextureAsset); }
} const kTextureLoaders;

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
    SetPixels(width, height, std::move(rgba));
    // SetPixels has just raised the version to 2; a new texture starts at 1.
    mVersion = 1;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // A size that does not match the data gives an empty 0 × 0 image. Negative sizes are tested
    // first, before the cast would wrap them.
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        width = height = 0;
        rgba.clear();
    }
    mWidth = width;
    mHeight = height;
    mPixels = std::move(rgba);
    // Undecoded file bytes would otherwise replace the new image on the next Pixels call.
    mEncoded.clear();
    ++mVersion;
}

const std::vector<uint8_t>& Texture::Pixels() const {
    if (!mEncoded.empty()) Decode();
    return mPixels;
}

void Texture::Decode() const {
    // Taken out before decoding, so a bad file is tried and logged once, and its bytes are freed
    // on return.
    std::string encoded = std::move(mEncoded);
    mEncoded.clear();
    DecodedImage image;
    std::string error;
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size());
    if (DecodePng(bytes, image, error) && image.width == mWidth && image.height == mHeight) {
        mPixels = std::move(image.rgba);
        return;
    }
    if (error.empty()) error = "the image data does not match the header's size";
    Log::Error("Texture: " + mFile + ": " + error + "; drawn clear");
    // Sized from the header so that GetPixel's index stays in range.
    mPixels.assign(static_cast<size_t>(mWidth) * mHeight * 4, 0);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color::Clear();
    // In an image 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &Pixels()[(static_cast<size_t>(y) * mWidth + x) * 4];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

std::shared_ptr<Texture> Texture::Silhouette() const {
    if (!mSilhouette || mSilhouetteVersion != mVersion) {
        const std::vector<uint8_t>& pixels = Pixels();
        std::vector<uint8_t> white(pixels.size());
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            white[i] = white[i + 1] = white[i + 2] = 255;
            white[i + 3] = pixels[i + 3];
        }
        mSilhouette = std::make_shared<Texture>(mWidth, mHeight, std::move(white));
        mSilhouetteVersion = mVersion;
    }
    return mSilhouette;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> encoded = ReadTextFile(file, error);
    if (!encoded) return nullptr;
    int width = 0, height = 0;
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(encoded->data()), encoded->size());
    if (!ReadPngSize(bytes, width, height, error)) return nullptr;
    // Fields are set directly, as SetPixels would clear the encoded bytes and needs pixels that
    // are not there yet.
    auto texture = std::make_shared<Texture>();
    texture->mWidth = width;
    texture->mHeight = height;
    texture->mEncoded = std::move(*encoded);
    texture->mFile = file.string();
    return texture;
}

bool Texture::SavePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    // Unlike SetPixels, a buffer longer than the image passes, and an empty image is refused.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no image to write";
        return false;
    }
    return EncodePngFile(file, width, height, rgba, error);
}

}  // namespace engine
