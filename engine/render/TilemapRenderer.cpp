#include "engine/render/TilemapRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

static const ComponentRegistration<TilemapRenderer> kTilemapRenderer(
    "TilemapRenderer", [](auto& t) {
        t.template Base<Renderer>();
        t.Field("material", &TilemapRenderer::material);
    });

Tilemap* TilemapRenderer::Map() const {
    return GetComponent<Tilemap>();
}

const Sprite* TilemapRenderer::SpriteFor(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = mSprites.find(path);
    if (it == mSprites.end()) it = mSprites.emplace(path, Resources::Load<Sprite>(path)).first;
    return it->second.get();
}

Bounds TilemapRenderer::bounds() const {
    Tilemap* map = Map();
    if (!map || map->tileCount() == 0) return Bounds{transform()->position(), Vector3(0)};
    BoundsInt cells = map->cellBounds();
    // One cell of margin for sprites larger than their cells.
    Vector3 lo = map->CellToLocal(cells.min() - Vector3Int(1, 1, 0));
    Vector3 hi = map->CellToLocal(cells.max() + Vector3Int(1, 1, 0));
    glm::mat4 m = transform()->localToWorldMatrix();
    Bounds out{Vector3(m * glm::vec4(lo.x, lo.y, 0, 1)), Vector3(0)};
    out.Encapsulate(Vector3(m * glm::vec4(hi.x, lo.y, 0, 1)));
    out.Encapsulate(Vector3(m * glm::vec4(hi.x, hi.y, 0, 1)));
    out.Encapsulate(Vector3(m * glm::vec4(lo.x, hi.y, 0, 1)));
    return out;
}

void TilemapRenderer::Render(RenderContext& context) {
    Tilemap* map = Map();
    if (!map) return;
    const glm::mat4 m = transform()->localToWorldMatrix();
    const Bounds view = context.view.VisibleBounds();
    const Vector2 cellSize = map->cellSize();
    const Vector2 anchor = map->tileAnchor();
    const bool silhouette = material && material->silhouette;

    struct Quad {
        TextureId texture;
        std::array<RenderVertex, 4> corners;
    };
    std::vector<Quad> quads;
    map->ForEachCell([&](const Tilemap::CellView& cell) {
        const Sprite* sprite = SpriteFor(cell.sprite);
        if (!sprite || !sprite->texture()) return;
        const Texture& texture = silhouette ? *sprite->texture()->Silhouette() : *sprite->texture();
        TextureId id = context.TextureFor(texture);
        if (id == 0) return;
        Color c = cell.color;  // the tile's colour times the map's
        if (material) c = material->Apply(c);
        if (c.a <= 0) return;
        Vector3 origin =
            map->CellToLocal(cell.cell) + Vector3(anchor.x * cellSize.x, anchor.y * cellSize.y, 0);
        Bounds local = sprite->bounds();
        Vector3 lo = origin + local.min(), hi = origin + local.max();
        const Vector3 world[4] = {
            Vector3(m * glm::vec4(lo.x, hi.y, 0, 1)), Vector3(m * glm::vec4(hi.x, hi.y, 0, 1)),
            Vector3(m * glm::vec4(hi.x, lo.y, 0, 1)), Vector3(m * glm::vec4(lo.x, lo.y, 0, 1))};
        Bounds box{world[0], Vector3(0)};
        for (int i = 1; i < 4; ++i) box.Encapsulate(world[i]);
        if (!box.Intersects2D(view)) return;  // off screen
        Vector4 uv = sprite->UvRect();
        auto corner = [&](int i, float u, float v) {
            return RenderVertex{context.view.WorldToScreen(world[i]), c, {u, v}};
        };
        Quad q{id,
               {corner(0, uv.x, uv.y), corner(1, uv.z, uv.y), corner(2, uv.z, uv.w),
                corner(3, uv.x, uv.w)}};
        quads.push_back(q);
    });
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad& a, const Quad& b) { return a.texture < b.texture; });
    for (const Quad& q : quads) context.batch.Quad(q.texture, q.corners);
}

}  // namespace engine
