/*
 * Passes the address to SDL_OpenURL only while SDL video runs on a driver other than offscreen or
 * dummy; otherwise it fails with "no window" and opens nothing.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL2/SDL.h>

namespace engine {

bool OpenUrlInSystem(const std::string& url, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        error = "no window";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy") {
        error = "no window";
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
