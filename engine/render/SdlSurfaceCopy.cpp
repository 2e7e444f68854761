/*
 * Sizes the output from the surface, fills it under the surface lock, then frees the surface, so
 * the caller's pointer is dead on return.
 */
#include "engine/render/SdlSurfaceCopy.h"

#include <cstring>

namespace engine {

void TakeRgbaSurface(SDL_Surface* rgba, int& width, int& height, std::vector<uint8_t>& pixels) {
    width = rgba->w;
    height = rgba->h;
    pixels.assign(static_cast<size_t>(rgba->w) * rgba->h * 4, 0);
    SDL_LockSurface(rgba);
    // With width 3 and pitch 16, row 2 is read from byte 32 and written to byte 24.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            &pixels[static_cast<size_t>(y) * rgba->w * 4],
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace engine
