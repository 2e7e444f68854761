// The floor of the game's start-up: the game's own window (the same SDL flags and renderer)
// opened empty, one cleared frame shown, and closed. scripts/bench times this program beside
// `slingball --frames 1`.
#include <cstdio>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/SdlRenderBackend.h"

int main() {
    std::string error;
    auto window = engine::SdlWindow::Open({}, error);
    if (!window) {
        std::fprintf(stderr, "empty_window_start: %s\n", error.c_str());
        return 1;
    }
    auto backend = window->CreateRenderBackend();
    backend->BeginFrame(engine::Color::Black());
    backend->EndFrame();
    return 0;
}
