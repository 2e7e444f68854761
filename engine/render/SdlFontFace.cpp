/*
 * Opens fonts from bytes in memory, and measures and draws text with SDL_ttf. Open starts the
 * library if needed, wraps the bytes in an SDL stream and hands the resulting font to a face,
 * which closes it when destroyed. Draw goes through two surfaces and ends in a packed RGBA image.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/FontFace.h"
#include "engine/render/SdlSurfaceCopy.h"

namespace engine {
namespace {

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Channels are clamped first, since a value over 255 would not fit the byte; 0.5 gives 127.5,
// rounded to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

class SdlFontFace : public FontFace {
public:
    explicit SdlFontFace(TTF_Font* font) : mFont(font) {}
    ~SdlFontFace() override { TTF_CloseFont(mFont); }

    bool HasGlyph(uint32_t codepoint) const override {
        return TTF_GlyphIsProvided32(mFont, codepoint) != 0;
    }
    int LineSkip() const override { return TTF_FontLineSkip(mFont); }
    int Ascent() const override { return TTF_FontAscent(mFont); }

    int TextWidth(const std::string& utf8) const override {
        int w = 0, h = 0;
        if (utf8.empty() || TTF_SizeUTF8(mFont, utf8.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    bool Draw(const std::string& utf8, Color color, TextImage& out) const override {
        SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(mFont, utf8.c_str(), c);
        SDL_Surface* rgba =
            glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (glyphs) SDL_FreeSurface(glyphs);
        // Null here means that either rendering or conversion failed; `out` is then left
        // untouched.
        if (!rgba) return false;
        TakeRgbaSurface(rgba, out.width, out.height, out.rgba);
        return true;
    }

private:
    TTF_Font* mFont;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::vector<uint8_t>& bytes, int pixelSize,
                                         std::string& error) {
    if (!EnsureTtf()) {
        error = "SDL_ttf is not available";
        return nullptr;
    }
    // The stream reads `bytes` in place and the font goes on reading from it, so the caller must
    // keep them alive and unmoved as long as the face.
    SDL_RWops* rw =
        bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_ttf close the stream, with the font or when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        error = std::string("not a usable font: ") + TTF_GetError();
        return nullptr;
    }
    return std::make_unique<SdlFontFace>(font);
}

}  // namespace engine
