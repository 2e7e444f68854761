/*
 * Loads font files, opens them at the pixel sizes asked for and turns UTF-8 text into RGBA images.
 * Render and Measure share one path: decode the text, pick a primary face and, where glyphs are
 * missing, a fallback face, then let LayOut split it into lines of runs. Render goes on to draw
 * each run and composite it on a common baseline. Faces are cached per size inside each Font, and
 * the fallback font is a single process-wide state that is searched for once and can be reset by
 * SetFallbackFile.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/assets/RequiredAssets.h"
#include "engine/core/Log.h"
#include "engine/render/FontFace.h"

namespace engine {
namespace {

constexpr std::string_view kDefaultFont = "Fonts/DejaVuSans";
const RequiredAsset<Font> kNeedsDefaultFont(kDefaultFont, "Font::Default");

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

std::shared_ptr<Asset> LoadFontAsset(const std::filesystem::path& file, std::string_view,
                                     std::string& error) {
    return Font::FromFile(file, error);
}

// The constructor of the one static object registers the loader for all three extensions during
// static initialisation.
struct FontLoaders {
    FontLoaders() {
        for (const char* ext : {".ttf", ".otf", ".ttc"})
            Resources::RegisterLoader(typeid(Font), ext, LoadFontAsset);
    }
} const kFontLoaders;

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xE4 >> 4 is 14, so two more. A stray
        // continuation byte or an unknown lead gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E4 BD A0 the value grows from 0x4 to 0x13D
        // to 0x4F60.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so a valid character right behind
        // it is still decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// `searched` is kept apart from `font` so that a search that found nothing is not repeated for
// each text.
struct FallbackState {
    bool searched = false;
    std::filesystem::path file;
    std::shared_ptr<Font> font;
};

FallbackState& Fallbacks() {
    static FallbackState state;
    return state;
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    in.seekg(0, std::ios::end);
    // tellg returns -1 on failure; the max turns that into an empty buffer.
    font->mBytes.resize(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(font->mBytes.data()),
            static_cast<std::streamsize>(font->mBytes.size()));
    // Opening one size proves that the bytes are a usable font. That face stays cached, and
    // HasGlyphs uses the same size.
    if (!font->AtSize(16, &error)) return nullptr;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    return Resources::Load<Font>(kDefaultFont);
}

std::shared_ptr<Font> Font::Fallback() {
    FallbackState& s = Fallbacks();
    if (!s.searched) {
        s.searched = true;
        std::vector<std::filesystem::path> candidates;
        // A file set through SetFallbackFile is tried before the system fonts; the first candidate
        // that opens wins.
        if (!s.file.empty()) candidates.push_back(s.file);
        for (const char* path : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                 "/usr/share/fonts/opentype/noto/NotoSansCJKsc-Regular.otf",
                                 "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                 "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                                 "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                 "/usr/share/fonts/truetype/arphic/uming.ttc"})
            candidates.emplace_back(path);
        for (const auto& path : candidates) {
            std::error_code ec;
            // The overload with an error code reports a path that cannot be examined as false
            // instead of throwing.
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            std::string error;
            if ((s.font = FromFile(path, error))) break;
            Log::Error("Font: fallback " + path.string() + ": " + error);
        }
    }
    return s.font;
}

void Font::SetFallbackFile(const std::filesystem::path& file) {
    FallbackState& s = Fallbacks();
    // Clears the search flag too, so the next Fallback call looks again. Callers that still hold
    // the old font keep it alive through their shared pointer.
    s = FallbackState{};
    s.file = file;
}

// Returns a face owned by this font, opened from mBytes on first use and cached under the clamped
// size, so 0 and 1 share an entry. A failed open is not cached and is tried again on the next
// call.
const FontFace* Font::AtSize(int pixelSize, std::string* error) const {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = mSizes.find(pixelSize); it != mSizes.end()) return it->second.get();
    std::string reason;
    std::unique_ptr<FontFace> face = FontFace::Open(mBytes, pixelSize, reason);
    if (!face) {
        if (error) *error = reason;
        return nullptr;
    }
    return (mSizes[pixelSize] = std::move(face)).get();
}

bool Font::HasGlyphs(std::string_view utf8) const {
    const FontFace* font = AtSize(16);
    if (!font) return false;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        // Line breaks and tabs are handled by the layout and never drawn as glyphs, so a font
        // without them still counts as complete.
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!font->HasGlyph(cp)) return false;
    }
    return true;
}

int Font::LineHeight(int pixelSize) const {
    const FontFace* font = AtSize(pixelSize);
    return font ? font->LineSkip() : 0;
}

namespace {

// The reverse of DecodeUtf8, needed because faces measure and draw UTF-8 strings: 0xE9 becomes C3
// A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Scripts written without spaces: a line may break before any of their characters.
bool BreaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

// A stretch of one line drawn with one font.
struct Run {
    const FontFace* font;
    std::string text;
    int width = 0;
};

struct Line {
    std::vector<Run> runs;
    int width = 0;
};

// `width` is that of the widest line, and `ascent` is the distance from the top of a line to its
// baseline; lineHeight and ascent apply to all lines alike.
struct Layout {
    std::vector<Line> lines;
    int width = 0;
    int lineHeight = 0;
    int ascent = 0;
};

// Lays the text out in lines of runs: each character in the primary font when it has it,
// else in the fallback when that has it; lines break at '\n' and, within `wrapWidth`, at
// spaces (or anywhere in scripts without spaces; a word longer than the line is cut).
Layout LayOut(const std::vector<uint32_t>& text, const FontFace* primary, const FontFace* fallback,
              int wrapWidth) {
    auto fontFor = [&](uint32_t cp) {
        // Spaces stay in the primary font, and so does a character that neither font has.
        if (!fallback || cp == ' ' || primary->HasGlyph(cp)) return primary;
        return fallback->HasGlyph(cp) ? fallback : primary;
    };
    Layout layout;
    bool usesFallback = false;

    // A piece of text that stays together on a line (a word and the spaces after it).
    struct Piece {
        std::vector<uint32_t> chars;
        bool newline = false;
    };
    // Starts with one empty piece so that back() is valid from the first character on.
    std::vector<Piece> pieces(1);
    for (uint32_t cp : text) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            // The break belongs to the piece it ends, and a new piece follows even at the end of
            // the text: "a\n" gives two lines, the second one empty.
            pieces.back().newline = true;
            pieces.emplace_back();
            continue;
        }
        Piece& last = pieces.back();
        bool lastEndsInSpace = !last.chars.empty() && last.chars.back() == ' ';
        // A piece ends after its spaces, so "ab cd" becomes "ab " and "cd". Characters of scripts
        // without spaces form pieces of their own.
        bool startsNew =
            !last.chars.empty() && ((cp != ' ' && lastEndsInSpace) || BreaksAnywhere(cp) ||
                                    BreaksAnywhere(last.chars.back()));
        // Keeps a space with the character before it, so that it can be trimmed at the end of the
        // line and does not start the next.
        if (startsNew && cp == ' ' && !lastEndsInSpace) startsNew = false;
        if (startsNew) pieces.emplace_back();
        pieces.back().chars.push_back(cp == '\t' ? ' ' : cp);
    }

    // Joins neighbouring characters of the same font in the range [from, to) into runs and
    // measures each run as a whole. It also notes any use of the fallback, which affects the line
    // height below.
    auto runsOf = [&](const std::vector<uint32_t>& chars, size_t from, size_t to) {
        std::vector<Run> runs;
        for (size_t i = from; i < to; ++i) {
            const FontFace* f = fontFor(chars[i]);
            if (f != primary) usesFallback = true;
            if (runs.empty() || runs.back().font != f) runs.push_back(Run{f, {}, 0});
            AppendUtf8(runs.back().text, chars[i]);
        }
        for (Run& r : runs) r.width = r.font->TextWidth(r.text);
        return runs;
    };
    auto widthOf = [&](const std::vector<uint32_t>& chars, size_t from, size_t to) {
        int w = 0;
        for (const Run& r : runsOf(chars, from, to)) w += r.width;
        return w;
    };

    std::vector<uint32_t> current;
    // Closes the current line even when it holds nothing, which is how blank lines keep their
    // height.
    auto finishLine = [&] {
        size_t end = current.size();
        while (end > 0 && current[end - 1] == ' ') --end;  // trailing spaces take no room
        Line line;
        line.runs = runsOf(current, 0, end);
        for (const Run& r : line.runs) line.width += r.width;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
        current.clear();
    };
    for (const Piece& piece : pieces) {
        auto trimmedWidth = [&](const std::vector<uint32_t>& chars) {
            size_t end = chars.size();
            while (end > 0 && chars[end - 1] == ' ') --end;
            return widthOf(chars, 0, end);
        };
        // The trailing spaces of the new piece are left out of the test. At 10 pixels a character
        // and a wrapWidth of 60, "aaa " and "bb " share a line: together they are 70 wide, but 60
        // without the last space.
        if (wrapWidth > 0 && !current.empty()) {
            std::vector<uint32_t> joined = current;
            joined.insert(joined.end(), piece.chars.begin(), piece.chars.end());
            if (trimmedWidth(joined) > wrapWidth) finishLine();
        }
        // A word longer than a whole line is cut where it stops fitting.
        const bool cut = wrapWidth > 0 && trimmedWidth(piece.chars) > wrapWidth;
        for (uint32_t cp : piece.chars) {
            // Each character is tried on the line and taken off again before the line is closed.
            // At 10 pixels a character and a wrapWidth of 40, "abcdefghij" becomes "abcd", "efgh"
            // and "ij". The check for an empty line puts at least one character on each, even one
            // wider than wrapWidth.
            if (cut && cp != ' ' && !current.empty()) {
                current.push_back(cp);
                bool fits = widthOf(current, 0, current.size()) <= wrapWidth;
                current.pop_back();
                if (!fits) finishLine();
            }
            current.push_back(cp);
        }
        if (piece.newline) finishLine();
    }
    // Closes what is left after the last piece, so the layout has at least one line.
    finishLine();

    layout.lineHeight = primary->LineSkip();
    layout.ascent = primary->Ascent();
    // A fallback character anywhere raises the height and ascent of all lines, which keeps their
    // spacing even and leaves room for the taller font.
    if (usesFallback) {
        layout.lineHeight = std::max(layout.lineHeight, fallback->LineSkip());
        layout.ascent = std::max(layout.ascent, fallback->Ascent());
    }
    return layout;
}

// Paints straight-alpha RGBA `src` over `dst` at (x, y).
void Composite(TextImage& dst, const TextImage& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        // Rows and columns that fall outside the target are skipped, so a glyph image may stick
        // out past its edges.
        if (dy < 0 || dy >= dst.height) continue;
        const uint8_t* row = &src.rgba[static_cast<size_t>(sy) * src.width * 4];
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* s = row + sx * 4;
            // Skipping clear pixels also keeps `oa` above zero for the division below.
            if (s[3] == 0) continue;
            uint8_t* d = &dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4];
            float sa = s[3] / 255.f, da = d[3] / 255.f;
            // The colours are weighted by alpha and divided by the resulting alpha, as the target
            // is not premultiplied. Over an empty pixel the source colour comes out unchanged; 200
            // at alpha 128 over an opaque 100 gives 150.
            float oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / oa));
            d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
    }
}

}  // namespace

TextImage Font::Render(std::string_view utf8, const TextStyle& style) const {
    TextImage image;
    if (utf8.empty()) return image;
    const FontFace* primary = AtSize(style.pixelSize);
    if (!primary) return image;
    std::vector<uint32_t> text = DecodeUtf8(utf8);
    // The fallback is looked up only when a glyph is missing, which spares plain texts the search.
    // The local shared pointer keeps the font alive while its face is in use.
    std::shared_ptr<Font> fallbackFont = HasGlyphs(utf8) ? nullptr : Fallback();
    // A font that is itself the fallback has nothing more to offer, so it goes without one.
    const FontFace* fallback = fallbackFont && fallbackFont.get() != this
                                   ? fallbackFont->AtSize(style.pixelSize)
                                   : nullptr;
    Layout layout = LayOut(text, primary, fallback, std::max(0, style.wrapWidth));
    // Text made up of spaces and line breaks has no width and gives an image without pixels.
    if (layout.width <= 0 || layout.lines.empty()) return image;
    image.width = layout.width;
    image.height = layout.lineHeight * static_cast<int>(layout.lines.size());
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);

    const float shift = style.alignment == TextAlignment::Center  ? 0.5f
                        : style.alignment == TextAlignment::Right ? 1.f
                                                                  : 0.f;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        // In an image 100 wide, a line of 60 starts at 20 when centred and at 40 when aligned
        // right.
        int x = static_cast<int>(std::lround((image.width - line.width) * shift));
        int baseline = static_cast<int>(i) * layout.lineHeight + layout.ascent;
        for (const Run& run : line.runs) {
            TextImage glyphs;
            // Each run is raised by its own font's ascent, so fonts of different heights meet on
            // one baseline: with a layout ascent of 20, a font with ascent 15 is drawn 5 pixels
            // below the top of the line.
            if (run.font->Draw(run.text, style.color, glyphs))
                Composite(image, glyphs, x, baseline - run.font->Ascent());
            x += run.width;
        }
    }
    return image;
}

// Repeats Render's choice of fonts and its layout without drawing. The two must change together,
// or the measured size will no longer match the image.
Vector2 Font::Measure(std::string_view utf8, const TextStyle& style) const {
    if (utf8.empty()) return {0, 0};
    const FontFace* primary = AtSize(style.pixelSize);
    if (!primary) return {0, 0};
    std::shared_ptr<Font> fallbackFont = HasGlyphs(utf8) ? nullptr : Fallback();
    const FontFace* fallback = fallbackFont && fallbackFont.get() != this
                                   ? fallbackFont->AtSize(style.pixelSize)
                                   : nullptr;
    Layout layout = LayOut(DecodeUtf8(utf8), primary, fallback, std::max(0, style.wrapWidth));
    if (layout.width <= 0) return {0, 0};
    return {static_cast<float>(layout.width),
            static_cast<float>(layout.lineHeight * static_cast<int>(layout.lines.size()))};
}

}  // namespace engine
