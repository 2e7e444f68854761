#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace engine {
namespace {

// SDL_PIXELFORMAT_ABGR8888 is R, G, B, A in memory order on little-endian machines; RGBA32 is
// the alias that means byte order everywhere.
constexpr Uint32 kRgbaFormat = SDL_PIXELFORMAT_RGBA32;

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
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) {
        error = "cannot be read";
        return nullptr;
    }
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        error = "not a PNG image";
        return nullptr;
    }
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded) {
        error = std::string("malformed PNG: ") + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, kRgbaFormat, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert the image: ") + SDL_GetError();
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            &pixels[static_cast<size_t>(y) * rgba->w * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return texture;
}

bool Texture::SavePng(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgba, std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no image to write";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, kRgbaFormat);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = std::string("cannot write ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
