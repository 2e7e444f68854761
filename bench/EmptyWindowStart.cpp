// The floor of the game's start-up: the game's own window (the same SDL flags, renderer and
// vsync: SdlWindow::Open with the game's options) opened empty, one cleared frame presented, and
// closed. It prints when that frame was presented, as the game's --startup-marks does:
// {"firstPresent": seconds of the monotonic clock}. scripts/bench times it beside the game.
#include <chrono>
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
    const double presented =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::printf("{\"firstPresent\": %.6f}\n", presented);
    return 0;
}
