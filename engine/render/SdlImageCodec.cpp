/*
 * Converts between PNG data and packed RGBA bytes through SDL_image. Decoding checks that the data
 * is a PNG, loads it, converts it to RGBA32 and copies the pixels out; encoding lays a surface
 * over the caller's bytes and saves it. Both return false with `error` set on failure, after
 * releasing the SDL objects they made.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/render/ImageCodec.h"
#include "engine/render/SdlSurfaceCopy.h"

namespace engine {
namespace {

// SDL_PIXELFORMAT_ABGR8888 is R, G, B, A in memory order on little-endian machines; RGBA32 is
// the alias that means byte order everywhere.
constexpr Uint32 kRgbaFormat = SDL_PIXELFORMAT_RGBA32;

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = std::string("cannot be read: ") + SDL_GetError();
        return false;
    }
    // IMG_isPNG puts the stream back where it was, so the load below starts at the first byte.
    if (!IMG_isPNG(rw)) {
        SDL_RWclose(rw);
        error = "not a PNG image";
        return false;
    }
    // The 1 closes the stream whether or not loading succeeds.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded) {
        error = std::string("malformed PNG: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, kRgbaFormat, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert the image: ") + SDL_GetError();
        return false;
    }
    TakeRgbaSurface(rgba, out.width, out.height, out.rgba);
    return true;
}

bool EncodePngFile(const std::filesystem::path& file, int width, int height,
                   const std::vector<uint8_t>& rgba, std::string& error) {
    // The surface borrows `rgba` without copying, so it must hold width * height * 4 bytes; a 2x2
    // image needs 16.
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
