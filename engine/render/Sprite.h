#pragma once

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture in pixels, from the top-left corner of the image.
struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// A picture to draw: a texture, the rectangle of it that is the picture, the pivot (the point
// that sits at the object's position, 0..1 from the bottom-left corner), the pixels per world
// unit and, for sliced drawing, the borders in pixels (left, bottom, right, top).
// Loaded from "X.png" with optional settings in "X.sprite.json":
//   {"pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [l, b, r, t], "rect": [x, y, w, h]}
class Sprite : public Asset {
public:
    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // A sprite over the whole texture (or `rect` of it).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteRect rect,
                                          Vector2 pivot, float pixelsPerUnit,
                                          Vector4 border = {0, 0, 0, 0});

    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    const SpriteRect& rect() const { return mRect; }
    const Vector2& pivot() const { return mPivot; }
    float pixelsPerUnit() const { return mPixelsPerUnit; }
    // Left, bottom, right, top, in pixels.
    const Vector4& border() const { return mBorder; }
    bool HasBorder() const { return mBorder != Vector4(0, 0, 0, 0); }

    // Size in world units at scale 1.
    Vector2 size() const { return {mRect.width / mPixelsPerUnit, mRect.height / mPixelsPerUnit}; }
    // The box the sprite covers around its pivot, in the object's local units.
    Bounds bounds() const;
    // Texture coordinates (0..1) of the rectangle: left, top, right, bottom.
    Vector4 UvRect() const;

    // Applies a settings file ("X.sprite.json"); false with `error` set when it is malformed.
    bool ApplySettingsFile(const std::filesystem::path& settings, std::string& error);

private:
    std::shared_ptr<Texture> mTexture;
    SpriteRect mRect;
    Vector2 mPivot{0.5f, 0.5f};
    float mPixelsPerUnit = 100.f;
    Vector4 mBorder{0, 0, 0, 0};
};

}  // namespace engine
