#pragma once

#include <map>
#include <memory>
#include <string>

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
class TilemapRenderer : public Renderer {
public:
    std::shared_ptr<Material> material;

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

private:
    Tilemap* Map() const;
    // The sprite of an asset path, loaded once (a missing one is reported once).
    const Sprite* SpriteFor(const std::string& path);

    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> mSprites;
};

}  // namespace engine
