#pragma once

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/NotCopied.h"
#include "engine/render/EnumField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Font;
class Texture;

// A text label: `text` in `font` (the shipped font when unset; characters it lacks, such as
// Chinese, come from an installed fallback font) at `fontSize` canvas units, in `color`.
// Lines break at '\n' and, with horizontalOverflow Wrap, where the rectangle's width is full;
// the block of lines sits in the rectangle as `alignment` says. With verticalOverflow Truncate
// the lines that do not fit the rectangle's height are left out. With resizeTextForBestFit the
// largest size from resizeTextMinSize to resizeTextMaxSize that fits is used. The text is
// drawn at the output's resolution and drawn again only when it (or its layout) changes.
class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The font in use (the shipped one when `font` is unset).
    std::shared_ptr<Font> ActiveFont() const;
    // The size actually drawn (best fit applied) at the last drawing.
    int LastFontSize() const { return mRaster->fontSize; }
    // The size of the text in canvas units: unwrapped width, height wrapped at the current
    // width.
    Vector2 PreferredSize() const override;

    void PopulateMesh(UiMesh& mesh) override;
    const Texture* MainTexture() override;

    static void Declare(TypeBuilder<Text>& t);

private:
    struct Raster {
        std::string key;
        std::shared_ptr<Texture> texture;
        float scale = 1;  // output pixels per canvas unit it was drawn for
        int fontSize = 0;
    };
    NotCopied<Raster> mRaster;
};

template <>
struct FieldCodec<Text::HorizontalWrapMode> : EnumFieldCodec<Text::HorizontalWrapMode> {
    static constexpr const char* kNames[] = {"Wrap", "Overflow"};
};

template <>
struct FieldCodec<Text::VerticalWrapMode> : EnumFieldCodec<Text::VerticalWrapMode> {
    static constexpr const char* kNames[] = {"Truncate", "Overflow"};
};

}  // namespace engine
