#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

class FontFace;

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    int pixelSize = 32;  // the font size in output pixels
    Color color = Color::White();
    int wrapWidth = 0;  // break lines to fit this many pixels; 0 breaks only at '\n'
    TextAlignment alignment = TextAlignment::Left;  // of the lines against each other
};

// Text rasterised to an image: RGBA8 rows, top first (straight alpha, the style's colour).
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A TrueType font (SDL_ttf), loaded from "X.ttf" (or .otf, .ttc) by the asset store. Characters
// the font lacks (Chinese, for one) are drawn with a fallback font that has them, when one is
// installed (Noto CJK, WenQuanYi, Droid Sans Fallback, or set by SetFallbackFile), on the same
// baseline as the rest of the line.
class Font : public Asset {
public:
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr with `error` set when the file is missing or not a font.
    static std::shared_ptr<Font> FromFile(const std::filesystem::path& file, std::string& error);
    // The font shipped with the game ("Fonts/DejaVuSans"), or null (with a logged error).
    static std::shared_ptr<Font> Default();

    // The fallback font for characters this font lacks: found once among the usual install
    // places; SetFallbackFile replaces it (an empty path: look again).
    static std::shared_ptr<Font> Fallback();
    static void SetFallbackFile(const std::filesystem::path& file);

    // The text laid out and drawn; an empty image for empty text. Lines break at '\n' and,
    // with a wrap width, between words (anywhere in Chinese, Japanese and Korean text; inside
    // a word that is longer than a line). Invalid UTF-8 is drawn as replacement characters.
    TextImage Render(std::string_view utf8, const TextStyle& style) const;
    // The size Render would give, without drawing.
    Vector2 Measure(std::string_view utf8, const TextStyle& style) const;
    // Distance between baselines of two lines at `pixelSize`.
    int LineHeight(int pixelSize) const;
    // Whether every character of `utf8` has a glyph in this font.
    bool HasGlyphs(std::string_view utf8) const;

private:
    Font() = default;
    // The face at `pixelSize` (clamped to 1..512), opened once; null, with `error` set when
    // given, when the bytes are no usable font.
    const FontFace* AtSize(int pixelSize, std::string* error = nullptr) const;

    std::vector<uint8_t> mBytes;
    mutable std::map<int, std::unique_ptr<FontFace>> mSizes;
};

}  // namespace engine
