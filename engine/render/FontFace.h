#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

// One font file opened at one pixel size: glyph look-up, metrics and drawing of a run of text.
// Implemented by the SDL_ttf backend (SdlFontFace.cpp), so that only backend files include SDL.
class FontFace {
public:
    // The font in `bytes` at `pixelSize`; null with `error` set when it is not a usable font.
    // The bytes must outlive the face.
    static std::unique_ptr<FontFace> Open(const std::vector<uint8_t>& bytes, int pixelSize,
                                          std::string& error);
    virtual ~FontFace() = default;

    virtual bool HasGlyph(uint32_t codepoint) const = 0;
    // Distance between baselines, and from the top of a line to its baseline, in pixels.
    virtual int LineSkip() const = 0;
    virtual int Ascent() const = 0;
    // Width of `utf8` drawn on one line; 0 for empty text.
    virtual int TextWidth(const std::string& utf8) const = 0;
    // `utf8` drawn on one line in `color` (straight alpha); false when it cannot be drawn.
    virtual bool Draw(const std::string& utf8, Color color, TextImage& out) const = 0;
};

}  // namespace engine
