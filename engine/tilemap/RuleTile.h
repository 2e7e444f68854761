#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/tilemap/TileBase.h"

namespace engine {

// A tile that picks its sprite (and collision) from its eight neighbours. Rules are tried in
// order; the first whose every neighbour condition holds gives the cell its sprite, otherwise
// the defaults apply. Neighbour conditions, in the order top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right: 0 any, 1 the same tile, 2 not the same tile.
//
// Asset files "<path>.ruletile.json":
//   {"defaultSprite": "...", "defaultCollider": "sprite",
//    "rules": [{"neighbors": [0, 1, 0, 2, 1, 0, 1, 0], "sprite": "...", "collider": "grid"},
//              {"neighbors": [...], "sprites": ["a", "b"]}]}
// A rule with several sprites picks one per cell, the same one for the same cell every time.
class RuleTile : public TileBase {
public:
    enum Neighbor : int { Any = 0, This = 1, NotThis = 2 };
    struct Rule {
        std::array<int, 8> neighbors{};
        std::vector<std::string> sprites;
        TileColliderType colliderType = TileColliderType::Sprite;
    };

    // Offsets of the neighbours, in rule order.
    static const std::array<Vector3Int, 8>& NeighborOffsets();

    std::string defaultSprite;
    TileColliderType defaultColliderType = TileColliderType::Sprite;
    std::vector<Rule> rules;

    std::string GetSprite(const Tilemap& map, Vector3Int cell) const override;
    TileColliderType GetColliderType(const Tilemap& map, Vector3Int cell) const override;

    // The first rule that matches `cell` of `map`, or null.
    const Rule* Match(const Tilemap& map, Vector3Int cell) const;

    static bool FromJson(const nlohmann::json& j, RuleTile& out, std::string& error);
};

}  // namespace engine
