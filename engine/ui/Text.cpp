/*
 * Draws a string into a texture and places it as one quad in the rectangle. PopulateMesh turns the
 * layout settings into output pixels, builds a key from them and renders again only when the key
 * differs from the last one; the quad itself is made anew on each call that has something to show.
 * MainTexture hands out the texture PopulateMesh left in mRaster, so it is null until text has
 * been drawn once.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

static const ComponentRegistration<Text> kText("Text", &Text::Declare);

void Text::Declare(TypeBuilder<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
    t.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    t.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    t.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

namespace {
// The column is the anchor's value modulo 3: MiddleRight is 5, and 5 % 3 = 2 gives Right.
TextAlignment LineAlignment(TextAnchor anchor) {
    switch (static_cast<int>(anchor) % 3) {
        case 1:
            return TextAlignment::Center;
        case 2:
            return TextAlignment::Right;
        default:
            return TextAlignment::Left;
    }
}

int PixelSize(int fontSize, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}
}  // namespace

std::shared_ptr<Font> Text::ActiveFont() const {
    return font ? font : Font::Default();
}

// Measures at one pixel per canvas unit, without the canvas scale or best fit. The second
// measurement, wrapped at the current width, supplies only the height.
Vector2 Text::PreferredSize() const {
    std::shared_ptr<Font> f = ActiveFont();
    if (!f || text.empty()) return {0, 0};
    TextStyle style;
    style.pixelSize = std::max(1, fontSize);
    Vector2 unwrapped = f->Measure(text, style);
    if (horizontalOverflow == HorizontalWrapMode::Overflow) return unwrapped;
    RectTransform* rt = rectTransform();
    if (!rt || rt->rect().width <= 0) return unwrapped;
    style.wrapWidth = std::max(1, static_cast<int>(std::floor(rt->rect().width)));
    return {unwrapped.x, f->Measure(text, style).y};
}

void Text::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    RectTransform* rt = rectTransform();
    std::shared_ptr<Font> f = ActiveFont();
    if (!rt || !f || text.empty()) return;
    Canvas* c = canvas();
    float s = c ? c->ScaleFactor() : 1.f;
    Rect r = rt->rect();
    // At least 1 when wrapping, because 0 stands for no wrapping.
    int wrapPx = horizontalOverflow == HorizontalWrapMode::Wrap
                     ? std::max(1, static_cast<int>(std::floor(r.width * s)))
                     : 0;
    // -1 turns truncation off. The small addition keeps a height that rounding left just under a
    // whole pixel from losing that pixel.
    int maxHeightPx = verticalOverflow == VerticalWrapMode::Truncate
                          ? static_cast<int>(std::floor(r.height * s + 1e-3f))
                          : -1;

    // The text comes last, so a '|' in it cannot be taken for a field separator. The colour is
    // left out because the quad carries it.
    std::ostringstream key;
    key << f.get() << '|' << fontSize << '|' << s << '|' << wrapPx << '|' << maxHeightPx << '|'
        << static_cast<int>(alignment) << '|' << resizeTextForBestFit << '|' << resizeTextMinSize
        << '|' << resizeTextMaxSize << '|' << r.width << '|' << text;
    Raster& raster = *mRaster;
    if (key.str() != raster.key) {
        raster.key = key.str();
        TextStyle style;
        style.color = Color::White();  // tinted by the vertex colour, so colour tweens stay cheap
        style.wrapWidth = wrapPx;
        style.alignment = LineAlignment(alignment);
        int size = fontSize;
        if (resizeTextForBestFit) {
            // The largest size whose text fits the rectangle.
            int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
            int hi = std::max(lo, resizeTextMaxSize);
            size = lo;
            // Binary search on the unscaled size: from 10 to 40 it tries 25, then 33 if that fits
            // or 17 if not. When nothing fits, the smallest size stays.
            while (lo <= hi) {
                int mid = (lo + hi) / 2;
                style.pixelSize = PixelSize(mid, s);
                Vector2 m = f->Measure(text, style);
                bool fits = m.y <= r.height * s + 0.5f && (wrapPx > 0 || m.x <= r.width * s + 0.5f);
                if (fits) {
                    size = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
        style.pixelSize = PixelSize(size, s);
        TextImage image = f->Render(text, style);
        if (maxHeightPx >= 0 && image.height > maxHeightPx) {
            // Whole lines only: drop every line that reaches below the rectangle.
            int lineHeight = f->LineHeight(style.pixelSize);
            // With 50 pixels of height and lines of 18, 50 / 18 = 2 lines are kept, 36 pixels.
            int keep = lineHeight > 0 ? (maxHeightPx / lineHeight) * lineHeight : maxHeightPx;
            keep = std::clamp(keep, 0, image.height);
            image.height = keep;
            // Four bytes a pixel, rows from the top, so shortening the buffer cuts off the bottom
            // rows.
            image.rgba.resize(static_cast<size_t>(image.width) * keep * 4);
        }
        if (image.height == 0) image.width = 0;
        if (!raster.texture) raster.texture = std::make_shared<Texture>();
        raster.texture->SetPixels(image.width, image.height, std::move(image.rgba));
        raster.scale = s;
        raster.fontSize = size;
    }
    if (!raster.texture || raster.texture->width() == 0 || raster.texture->height() == 0) return;
    float w = static_cast<float>(raster.texture->width()) / raster.scale;
    float h = static_cast<float>(raster.texture->height()) / raster.scale;
    // The alignment shares out the spare width: 60 units of centred text in a width of 100 start
    // 20 in.
    float x = r.xMin() + (r.width - w) * HorizontalFraction(alignment);
    float top = r.yMax() - (r.height - h) * VerticalFractionFromTop(alignment);
    // The negative height flips v, since image rows run down while canvas y runs up.
    mesh.AddQuad(Rect(x, top - h, w, h), Rect(0, 1, 1, -1), color);
}

const Texture* Text::MainTexture() {
    return mRaster->texture.get();
}

}  // namespace engine
