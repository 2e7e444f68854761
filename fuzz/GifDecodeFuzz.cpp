// Feeds arbitrary bytes to the GIF decoder of the promotion cards, with small limits so that
// large canvases are refused quickly, and walks the frames it returns.
#include <cstddef>
#include <cstdint>

#include "platform/moregame/GifAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const slingball::GifLimits limits{256 * 256, 64, 1024 * 1024};
    auto gif = slingball::DecodeGif({data, size}, error, limits);
    if (!gif) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const size_t frameBytes = static_cast<size_t>(gif->width) * gif->height * 4;
    if (gif->frames.empty() || static_cast<int>(gif->frames.size()) > limits.maxFrames)
        __builtin_trap();
    volatile unsigned sink = 0;
    for (const slingball::GifFrame& frame : gif->frames) {
        if (frame.rgba.size() != frameBytes || !(frame.delaySeconds > 0)) __builtin_trap();
        sink = sink + frame.rgba[frameBytes - 1];
    }
    if (gif->FrameAt(1e9) >= gif->frames.size()) __builtin_trap();
    return 0;
}
