/*
 * Turns a sprite into screen quads for the frame's batch. Render picks the texture and final
 * colour, leaving early if there is nothing to show, then cuts the sprite's local rectangle by
 * draw mode: one quad, a grid of up to nine, or repeated tiles. The pieces are laid out unflipped,
 * and one helper mirrors, transforms and projects their corners. localBounds starts from the same
 * rectangle, which keeps the box in step with what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

static const ComponentRegistration<SpriteRenderer> kSpriteRenderer("SpriteRenderer", [](auto& t) {
    t.template Base<Renderer>();
    t.Field("sprite", &SpriteRenderer::sprite);
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field("material", &SpriteRenderer::material);
    t.Field("drawMode", &SpriteRenderer::drawMode);
    t.Field("size", &SpriteRenderer::size);
});

namespace {

// Local rectangle of the sprite around its pivot: x0, y0 (bottom-left) to x1, y1.
Vector4 LocalRect(const Sprite& sprite, SpriteDrawMode mode, Vector2 size) {
    Vector2 s = mode == SpriteDrawMode::Simple ? sprite.size() : size;
    Vector2 lo(-sprite.pivot().x * s.x, -sprite.pivot().y * s.y);
    return {lo.x, lo.y, lo.x + s.x, lo.y + s.y};
}

}  // namespace

Bounds SpriteRenderer::localBounds() const {
    if (!sprite) return Bounds{};
    Vector4 r = LocalRect(*sprite, drawMode, size);
    // Mirroring about the pivot negates both edges and swaps them, keeping x0 below x1: 0..2
    // becomes -2..0.
    float x0 = flipX ? -r.z : r.x, x1 = flipX ? -r.x : r.z;
    float y0 = flipY ? -r.w : r.y, y1 = flipY ? -r.y : r.w;
    return Bounds::FromMinMax({x0, y0, 0}, {x1, y1, 0});
}

Bounds SpriteRenderer::bounds() const {
    return WorldBoundsOf(localBounds());
}

void SpriteRenderer::Render(RenderContext& context) {
    if (!sprite || !sprite->texture()) return;
    const bool silhouette = material && material->silhouette;
    // The silhouette has the same size, so the texture coordinates below fit both.
    const Texture& texture = silhouette ? *sprite->texture()->Silhouette() : *sprite->texture();
    TextureId id = context.TextureFor(texture);
    if (id == 0) return;
    Color c = material ? material->Apply(color) : color;
    if (c.a <= 0) return;

    glm::mat4 m = transform()->localToWorldMatrix();
    const float fx = flipX ? -1.f : 1.f, fy = flipY ? -1.f : 1.f;
    // A flip negates positions but leaves u and v with their corners, which is what mirrors the
    // picture.
    auto emit = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                    float v1) {
        // Local corners (y up) with texture rows counted from the top.
        auto corner = [&](float x, float y, float u, float v) {
            Vector3 world(m * glm::vec4(x * fx, y * fy, 0, 1));
            return RenderVertex{context.view.WorldToScreen(world), c, {u, v}};
        };
        context.batch.Quad(id, {corner(x0, y1, u0, v0), corner(x1, y1, u1, v0),
                                corner(x1, y0, u1, v1), corner(x0, y0, u0, v1)});
    };

    Vector4 uv = sprite->UvRect();  // left, top, right, bottom
    Vector4 r = LocalRect(*sprite, drawMode, size);
    if (drawMode == SpriteDrawMode::Sliced && sprite->HasBorder()) {
        // Borders in world units and in texture fractions: left, bottom, right, top.
        const float ppu = sprite->pixelsPerUnit();
        Vector4 b = sprite->border() / ppu;
        float w = r.z - r.x, h = r.w - r.y;
        // Borders too wide for the target shrink together: 1 + 1 in a width of 1 gives 0.5, so
        // both get half a unit and the middle column, left empty, is skipped below.
        float sx = b.x + b.z > w && b.x + b.z > 0 ? w / (b.x + b.z) : 1.f;
        float sy = b.y + b.w > h && b.y + b.w > 0 ? h / (b.y + b.w) : 1.f;
        const float tw = static_cast<float>(texture.width()),
                    th = static_cast<float>(texture.height());
        const float xs[4] = {r.x, r.x + b.x * sx, r.z - b.z * sx, r.z};
        const float ys[4] = {r.y, r.y + b.y * sy, r.w - b.w * sy, r.w};
        // Texture cuts ignore sx and sy, so a shrunken border still shows all of its pixels,
        // squeezed.
        const float us[4] = {uv.x, uv.x + sprite->border().x / tw, uv.z - sprite->border().z / tw,
                             uv.z};
        // Rows from the bottom: texture v grows downwards.
        const float vs[4] = {uv.w, uv.w - sprite->border().y / th, uv.y + sprite->border().w / th,
                             uv.y};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
                emit(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row + 1], us[col + 1],
                     vs[row]);
            }
        return;
    }
    if (drawMode == SpriteDrawMode::Tiled) {
        Vector2 tile = sprite->size();
        // A tile without size would never advance the loops.
        if (tile.x <= 0 || tile.y <= 0) return;
        // Whole tiles from the bottom-left corner, the last row and column cut to fit.
        const int maxTiles = 4096;
        // Counts tiles over both loops, so a tiny sprite over a huge area stops at 4096 quads.
        int count = 0;
        // The small margin keeps rounding from adding a sliver when the size is a whole number of
        // tiles.
        for (float y = r.y; y < r.w - 1e-5f && count < maxTiles; y += tile.y)
            for (float x = r.x; x < r.z - 1e-5f && count < maxTiles; x += tile.x, ++count) {
                float x1 = std::min(x + tile.x, r.z), y1 = std::min(y + tile.y, r.w);
                // A cut tile shows the matching part of the picture: with tiles 1 wide over 2.5,
                // the third gets half the u range. A cut row loses its top, since tiles start at
                // their bottom edge.
                float u1 = uv.x + (uv.z - uv.x) * (x1 - x) / tile.x;
                float v0 = uv.w - (uv.w - uv.y) * (y1 - y) / tile.y;
                emit(x, y, x1, y1, uv.x, v0, u1, uv.w);
            }
        return;
    }
    // Also reached by Sliced without borders, which stretches the whole picture to `size`.
    emit(r.x, r.y, r.z, r.w, uv.x, uv.y, uv.z, uv.w);
}

}  // namespace engine
