#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// Copies an RGBA32 surface row by row into tightly packed bytes (the surface pitch may pad each
// row) and frees the surface.
void TakeRgbaSurface(SDL_Surface* rgba, int& width, int& height, std::vector<uint8_t>& pixels);

}  // namespace engine
