/*
 * Turns a sprite and the component's settings into a mesh. PopulateMesh picks the target rectangle
 * and texture coordinates, then hands them to the ImageGeometry function for the image type.
 * Sprite data is in texture pixels and the mesh in canvas units, so sizes and borders pass through
 * CanvasUnitsPerPixel first.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

static const ComponentRegistration<Image> kImage("Image", &Image::Declare);

void Image::Declare(TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    // "type" names the component type in prefab nodes, so the image type is "imageType" there.
    t.Field("imageType", &Image::type);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillCenter", &Image::fillCenter);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillAmount", &Image::mFillAmount);
}

namespace {
// The sprite's texture coordinates as a rectangle whose min corner is the picture's
// lower-left corner.
Rect SpriteUv(const Sprite& sprite) {
    Vector4 uv = sprite.UvRect();  // left, top, right, bottom
    return Rect::MinMax(uv.x, uv.w, uv.z, uv.y);
}

Rect SpriteInnerUv(const Sprite& sprite) {
    const Texture* texture = sprite.texture().get();
    if (!texture || texture->width() == 0 || texture->height() == 0) return SpriteUv(sprite);
    // Sprite rectangles count y downwards, so the bottom edge has the larger v and the result has
    // a negative height. A 40 by 40 sprite at (0, 0) of a 100 by 100 texture with borders of 10
    // gives x 0.1 to 0.3 and y 0.3 to 0.1.
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const SpriteRect& r = sprite.rect();
    const Vector4& b = sprite.border();  // left, bottom, right, top
    return Rect::MinMax((r.x + b.x) / w, (r.y + r.height - b.y) / h, (r.x + r.width - b.z) / w,
                        (r.y + b.w) / h);
}

float CanvasUnitsPerPixel(const Sprite& sprite) {
    // A sprite of 50 pixels per unit gives 100 / 50 = 2; a zero or negative value falls back to 1
    // and avoids the division.
    return sprite.pixelsPerUnit() > 0 ? Image::kReferencePixelsPerUnit / sprite.pixelsPerUnit() : 1;
}
}  // namespace

void Image::SetFillAmount(float amount) {
    // std::clamp would pass NaN through, so non-finite input becomes 0; that includes positive
    // infinity.
    mFillAmount = std::isfinite(amount) ? std::clamp(amount, 0.f, 1.f) : 0.f;
}

Vector2 Image::NativeSize() const {
    if (!sprite) return {0, 0};
    return Vector2(sprite->rect().width, sprite->rect().height) * CanvasUnitsPerPixel(*sprite);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With both anchors at one point, sizeDelta is the full size and no longer an addition to the
    // span between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(NativeSize());
}

Vector2 Image::PreferredSize() const {
    if (!sprite) return {0, 0};
    // The centre of a nine-slice can stretch from nothing, so only its borders count.
    if (type == ImageType::Sliced) {
        const Vector4& b = sprite->border();
        return Vector2(b.x + b.z, b.y + b.w) * CanvasUnitsPerPixel(*sprite);
    }
    return NativeSize();
}

const Texture* Image::MainTexture() {
    return sprite ? sprite->texture().get() : nullptr;
}

void Image::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Rect uv(0, 0, 1, 1);
    if (sprite) {
        uv = SpriteUv(*sprite);
        if (preserveAspect && type != ImageType::Sliced)
            r = ImageGeometry::PreserveAspect(r, {sprite->rect().width, sprite->rect().height},
                                              rt->pivot());
    }
    switch (type) {
        case ImageType::Simple:
            ImageGeometry::Simple(mesh, r, uv, color);
            break;
        case ImageType::Sliced:
            if (sprite && sprite->HasBorder()) {
                // The border is scaled for positions, while SpriteInnerUv works from the unscaled
                // pixels.
                Vector4 border = sprite->border() * CanvasUnitsPerPixel(*sprite);
                ImageGeometry::Sliced(mesh, r, uv, SpriteInnerUv(*sprite), border, fillCenter,
                                      color);
            } else {
                ImageGeometry::Simple(mesh, r, uv, color);
            }
            break;
        case ImageType::Filled:
            ImageGeometry::Filled(mesh, r, uv, fillMethod, fillOrigin, mFillAmount, fillClockwise,
                                  color);
            break;
    }
}

}  // namespace engine
