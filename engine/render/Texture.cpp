#include "engine/render/Texture.h"

#include "engine/render/ImageCodec.h"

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
    mVersion = 1;
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        width = height = 0;
        rgba.clear();
    }
    mWidth = width;
    mHeight = height;
    mPixels = std::move(rgba);
    ++mVersion;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Color::Clear();
    const uint8_t* p = &mPixels[(static_cast<size_t>(y) * mWidth + x) * 4];
    return Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

std::shared_ptr<Texture> Texture::Silhouette() const {
    if (!mSilhouette || mSilhouetteVersion != mVersion) {
        std::vector<uint8_t> white(mPixels.size());
        for (size_t i = 0; i + 3 < mPixels.size(); i += 4) {
            white[i] = white[i + 1] = white[i + 2] = 255;
            white[i + 3] = mPixels[i + 3];
        }
        mSilhouette = std::make_shared<Texture>(mWidth, mHeight, std::move(white));
        mSilhouetteVersion = mVersion;
    }
    return mSilhouette;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, std::string& error) {
    DecodedImage image;
    if (!DecodePngFile(file, image, error)) return nullptr;
    return std::make_shared<Texture>(image.width, image.height, std::move(image.rgba));
}

bool Texture::SavePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no image to write";
        return false;
    }
    return EncodePngFile(file, width, height, rgba, error);
}

}  // namespace engine
