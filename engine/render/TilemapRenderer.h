#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Tilemap;

// Draws the Tilemap on the same object: each cell's sprite with its pivot at the cell's tile
// anchor, in the map's space (its transform places, turns and scales the grid), tinted by the
// map's colour, the tile's colour and the material. It draws even when the Tilemap component is
// disabled (a copy kept only to be drawn, such as a ground shadow). Within one map, tiles are
// grouped by texture; the map as a whole sorts like any renderer.
//
// The quads are kept between frames: they are built again only when the map changes (its
// Version, cell size, anchor or tint) and placed again only when its transform moves, so a
// still map costs a frame one pass over its quads. A tile asset's own colour is read when the
// quads are built.
class TilemapRenderer : public Renderer {
public:
    std::shared_ptr<Material> material;

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

    // How many times the quads were built (for tests and benchmarks).
    uint64_t BuildCount() const { return mBuildCount; }

private:
    // One cell's sprite: its corners in the map's space and in the world, texture rectangle and
    // colour before the material.
    struct CellQuad {
        Vector2 lo, hi;
        Vector4 uv;
        Color color;
        Vector3 world[4];
        Bounds box;
    };
    // The quads of one texture, in cell order.
    struct TextureGroup {
        std::shared_ptr<Texture> texture;
        std::vector<CellQuad> quads;
    };
    // What the built quads were made from.
    struct BuildKey {
        uint64_t map = 0;  // the Tilemap's instance id (a later one may reuse its address)
        uint64_t version = 0;
        Vector2 cellSize{0, 0};
        Vector2 anchor{0, 0};
        Color color;
        friend bool operator==(const BuildKey&, const BuildKey&) = default;
    };

    Tilemap* Map() const;
    BuildKey KeyOf(const Tilemap& map) const;
    // The sprite of an asset path, loaded once (a missing one is reported once).
    const Sprite* SpriteFor(const std::string& path);
    void Build(const Tilemap& map);
    void Place(const glm::mat4& localToWorld);
    void Draw(RenderContext& context, const TextureGroup& group, TextureId id) const;

    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> mSprites;
    std::vector<TextureGroup> mGroups;
    // Render's list of the groups to draw with their texture ids, kept for its room.
    std::vector<std::pair<TextureId, const TextureGroup*>> mDrawOrder;
    BuildKey mBuilt;
    glm::mat4 mPlacedAt{0.f};
    bool mPlaced = false;
    uint64_t mBuildCount = 0;
};

}  // namespace engine
