/*
 * Draws a tile grid in three stages, redoing the first two only when their input changes. Build
 * turns cells into quads in the map's space, grouped by texture; Place moves their corners into
 * the world; Draw tints, culls and projects them every frame. Render runs them in that order,
 * comparing a key of the map's state and the last matrix to see what is stale. The material's tint
 * and the view need no such check because Draw applies them afresh.
 */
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
    // A null result is kept as well, so a missing sprite is not loaded again on the next build.
    if (it == mSprites.end()) it = mSprites.emplace(path, Resources::Load<Sprite>(path)).first;
    return it->second.get();
}

Bounds TilemapRenderer::bounds() const {
    Tilemap* map = Map();
    // Without tiles the bounds are a point at the object.
    if (!map || map->tileCount() == 0) return Bounds{transform()->position(), Vector3(0)};
    BoundsInt cells = map->cellBounds();
    // One cell of margin for sprites larger than their cells.
    Vector3 lo = map->CellToLocal(cells.min() - Vector3Int(1, 1, 0));
    Vector3 hi = map->CellToLocal(cells.max() + Vector3Int(1, 1, 0));
    return WorldBoundsOf(Bounds::FromMinMax({lo.x, lo.y, 0}, {hi.x, hi.y, 0}));
}

TilemapRenderer::BuildKey TilemapRenderer::KeyOf(const Tilemap& map) const {
    return {map.GetInstanceID(), map.Version(), map.cellSize(), map.tileAnchor(), map.color()};
}

void TilemapRenderer::Build(const Tilemap& map) {
    mGroups.clear();
    // New quads have no world corners yet, so Place must run even if the object has not moved.
    mPlaced = false;
    ++mBuildCount;
    const Vector2 cellSize = map.cellSize();
    const Vector2 anchor = map.tileAnchor();
    std::map<const Texture*, size_t> groupOf;
    map.ForEachCell([&](const Tilemap::CellView& cell) {
        const Sprite* sprite = SpriteFor(cell.sprite);
        if (!sprite || !sprite->texture()) return;
        // Holds an index, since a pointer into mGroups would break when it grows.
        auto [it, added] = groupOf.try_emplace(sprite->texture().get(), mGroups.size());
        if (added) mGroups.push_back({sprite->texture(), {}});
        Vector3 origin =
            map.CellToLocal(cell.cell) + Vector3(anchor.x * cellSize.x, anchor.y * cellSize.y, 0);
        // These bounds have the pivot at zero, so adding origin puts it on the anchor. With unit
        // cells, anchor (0.5, 0.5) and a centred 2 × 2 sprite, a cell whose corner is (3, 0) gets
        // a quad from (2.5, -0.5) to (4.5, 1.5).
        Bounds local = sprite->bounds();
        Vector3 lo = origin + local.min(), hi = origin + local.max();
        mGroups[it->second].quads.push_back(
            CellQuad{{lo.x, lo.y}, {hi.x, hi.y}, sprite->UvRect(), cell.color, {}, {}});
    });
}

void TilemapRenderer::Place(const glm::mat4& m) {
    for (TextureGroup& group : mGroups)
        for (CellQuad& q : group.quads) {
            // Clockwise from the top left; Draw pairs these indices with texture corners, so both
            // must agree.
            q.world[0] = Vector3(m * glm::vec4(q.lo.x, q.hi.y, 0, 1));
            q.world[1] = Vector3(m * glm::vec4(q.hi.x, q.hi.y, 0, 1));
            q.world[2] = Vector3(m * glm::vec4(q.hi.x, q.lo.y, 0, 1));
            q.world[3] = Vector3(m * glm::vec4(q.lo.x, q.lo.y, 0, 1));
            // Grown from all four corners, so it still covers a turned quad.
            q.box = Bounds{q.world[0], Vector3(0)};
            for (int i = 1; i < 4; ++i) q.box.Encapsulate(q.world[i]);
        }
    mPlacedAt = m;
    mPlaced = true;
}

void TilemapRenderer::Draw(RenderContext& context, const TextureGroup& group, TextureId id) const {
    const Bounds view = context.view.VisibleBounds();
    for (const CellQuad& q : group.quads) {
        // Done here rather than in Build, so a change of material needs no rebuild.
        Color c = material ? material->Apply(q.color) : q.color;
        if (c.a <= 0) continue;
        if (!q.box.Intersects2D(view)) continue;  // off screen
        auto corner = [&](int i, float u, float v) {
            return RenderVertex{context.view.WorldToScreen(q.world[i]), c, {u, v}};
        };
        context.batch.Quad(id, {corner(0, q.uv.x, q.uv.y), corner(1, q.uv.z, q.uv.y),
                                corner(2, q.uv.z, q.uv.w), corner(3, q.uv.x, q.uv.w)});
    }
}

void TilemapRenderer::Render(RenderContext& context) {
    Tilemap* map = Map();
    if (!map) return;
    if (BuildKey key = KeyOf(*map); !(key == mBuilt)) {
        Build(*map);
        mBuilt = key;
    }
    const glm::mat4 m = transform()->localToWorldMatrix();
    if (!mPlaced || m != mPlacedAt) Place(m);

    // Textures are uploaded (or re-uploaded after a change) on use, so their ids are asked for
    // every frame; groups draw in order of id, as one sorted pass over the cells would.
    const bool silhouette = material && material->silhouette;
    std::vector<std::pair<TextureId, const TextureGroup*>>& order = mDrawOrder;
    order.clear();
    for (const TextureGroup& group : mGroups) {
        const Texture& texture = silhouette ? *group.texture->Silhouette() : *group.texture;
        // Id 0 leaves the group out of this frame.
        if (TextureId id = context.TextureFor(texture); id != 0) order.emplace_back(id, &group);
    }
    // Groups sharing an id keep their order (their addresses grow with it), with no buffer
    // for a stable sort.
    std::sort(order.begin(), order.end());
    for (const auto& [id, group] : order) Draw(context, *group, id);
    // Drops the pointers into mGroups, which the next Build would leave dangling, but keeps the
    // room.
    order.clear();
}

}  // namespace engine
