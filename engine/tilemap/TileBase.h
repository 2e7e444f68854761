#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

class Tilemap;
using Vector3Int = glm::ivec3;

// The collision a tile gives its cell: none, or the whole cell ("sprite" is kept as a name for
// tiles whose collision follows their sprite; without sprite outlines it fills the cell too).
enum class TileColliderType { None = 0, Sprite = 1, Grid = 2 };

// Reads "none" / "sprite" / "grid" (or 0 / 1 / 2). False with `error` set otherwise.
bool ReadTileColliderType(const nlohmann::json& j, TileColliderType& out, std::string& error);

// What a tile map cell holds. Tiles are shared assets; a map keeps them by pointer, so two cells
// hold the same tile exactly when they hold the same object. Sprites are asset paths, resolved
// by whoever draws them.
class TileBase : public Asset {
public:
    // The tile's name: the one its file or creator gave, else the last part of its asset path.
    std::string name() const;
    void SetName(std::string name) { mName = std::move(name); }

    // The sprite and collision of this tile in `cell` of `map` (rule tiles look at neighbours).
    virtual std::string GetSprite(const Tilemap& map, Vector3Int cell) const = 0;
    virtual TileColliderType GetColliderType(const Tilemap& map, Vector3Int cell) const = 0;
    virtual Color GetColor() const { return Color::White(); }

private:
    std::string mName;
};

// A plain tile: one sprite, one kind of collision, a tint. Asset files "<path>.tile.json":
// {"sprite": "Entities/Textures/ground/ground_1", "collider": "grid", "color": "#FFFFFF",
//  "name": "ground_1"} (all optional; collider defaults to "sprite").
class Tile : public TileBase {
public:
    std::string sprite;
    TileColliderType colliderType = TileColliderType::Sprite;
    Color color = Color::White();

    std::string GetSprite(const Tilemap&, Vector3Int) const override { return sprite; }
    TileColliderType GetColliderType(const Tilemap&, Vector3Int) const override {
        return colliderType;
    }
    Color GetColor() const override { return color; }

    static bool FromJson(const nlohmann::json& j, Tile& out, std::string& error);
};

}  // namespace engine
