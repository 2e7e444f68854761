/*
 * Chooses a cell's sprite and collision by testing ordered rules against the tiles around it, and
 * builds such a tile from JSON. GetSprite and GetColliderType each run Match afresh and keep no
 * result, so the answer follows the map's current tiles; Tilemap stores what they return. Match
 * compares tile pointers read from the map, so a tile must already be in its cell before its
 * neighbours are resolved. FromJson fills a scratch tile and hands its contents over once the
 * input has passed the checks.
 */
#include "engine/tilemap/RuleTile.h"

#include "engine/assets/JsonValue.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {

// A position in this array is also the index into Rule::neighbors, so the two must keep the same
// order. Up is +y: index 1 is the cell above, index 4 the cell to the right.
const std::array<Vector3Int, 8>& RuleTile::NeighborOffsets() {
    static const std::array<Vector3Int, 8> kOffsets{
        Vector3Int(-1, 1, 0), Vector3Int(0, 1, 0),   Vector3Int(1, 1, 0),  Vector3Int(-1, 0, 0),
        Vector3Int(1, 0, 0),  Vector3Int(-1, -1, 0), Vector3Int(0, -1, 0), Vector3Int(1, -1, 0)};
    return kOffsets;
}

const RuleTile::Rule* RuleTile::Match(const Tilemap& map, Vector3Int cell) const {
    const auto& offsets = NeighborOffsets();
    for (const Rule& rule : rules) {
        bool ok = true;
        for (size_t i = 0; i < 8 && ok; ++i) {
            if (rule.neighbors[i] == Any) continue;
            // The offsets have z 0, so neighbours come from the cell's own layer. An empty
            // neighbour gives null, which is not this tile and so satisfies NotThis.
            bool same = map.TileAt(cell + offsets[i]) == this;
            ok = rule.neighbors[i] == This ? same : !same;
        }
        if (ok) return &rule;
    }
    return nullptr;
}

std::string RuleTile::GetSprite(const Tilemap& map, Vector3Int cell) const {
    const Rule* rule = Match(map, cell);
    // A matched rule without sprites falls back to the default here, while GetColliderType still
    // takes that rule's collider.
    if (!rule || rule->sprites.empty()) return defaultSprite;
    if (rule->sprites.size() == 1) return rule->sprites[0];
    // A fixed pick per cell, so redrawing never reshuffles the ground.
    uint32_t h = static_cast<uint32_t>(cell.x) * 73856093u ^
                 static_cast<uint32_t>(cell.y) * 19349663u ^
                 static_cast<uint32_t>(cell.z) * 83492791u;
    // Unsigned products wrap, so negative coordinates hash as well. Cell (1, 0, 0) hashes to
    // 73856093, which with three sprites gives index 2.
    return rule->sprites[h % rule->sprites.size()];
}

TileColliderType RuleTile::GetColliderType(const Tilemap& map, Vector3Int cell) const {
    const Rule* rule = Match(map, cell);
    return rule ? rule->colliderType : defaultColliderType;
}

bool RuleTile::FromJson(const nlohmann::json& j, RuleTile& out, std::string& error) {
    if (!j.is_object()) {
        error = "a rule tile must be a JSON object";
        return false;
    }
    RuleTile t;
    if (j.contains("defaultSprite")) {
        if (!j["defaultSprite"].is_string()) {
            error = "'defaultSprite' must be a text (an asset path)";
            return false;
        }
        t.defaultSprite = j["defaultSprite"].get<std::string>();
    }
    if (j.contains("defaultCollider") &&
        !ReadTileColliderType(j["defaultCollider"], t.defaultColliderType, error)) {
        error = "'defaultCollider': " + error;
        return false;
    }
    if (j.contains("rules")) {
        if (!j["rules"].is_array()) {
            error = "'rules' must be a list";
            return false;
        }
        for (size_t i = 0; i < j["rules"].size(); ++i) {
            const auto& r = j["rules"][i];
            std::string where = "rule " + std::to_string(i) + ": ";
            if (!r.is_object()) {
                error = where + "must be an object";
                return false;
            }
            Rule rule;
            // The conditional yields a value, so `n` refers to a temporary that lives as long as
            // the reference. A missing key becomes null and fails the array check.
            const auto& n = r.contains("neighbors") ? r["neighbors"] : nlohmann::json();
            if (!n.is_array() || n.size() != 8) {
                error = where + "'neighbors' must list 8 conditions (0 any, 1 this, 2 not this)";
                return false;
            }
            for (size_t k = 0; k < 8; ++k) {
                int condition = -1;
                std::string unfit;
                if (!n[k].is_number_integer() || !ReadJsonNumber(n[k], condition, unfit) ||
                    condition < 0 || condition > 2) {
                    error =
                        where + "neighbour condition " + std::to_string(k) + " is not 0, 1 or 2";
                    return false;
                }
                rule.neighbors[k] = condition;
            }
            if (r.contains("sprite")) {
                if (!r["sprite"].is_string()) {
                    error = where + "'sprite' must be a text";
                    return false;
                }
                rule.sprites.push_back(r["sprite"].get<std::string>());
            }
            // "sprite" and "sprites" add up: "a" together with ["b", "c"] leaves three choices.
            if (r.contains("sprites")) {
                if (!r["sprites"].is_array()) {
                    error = where + "'sprites' must be a list of texts";
                    return false;
                }
                for (const auto& s : r["sprites"]) {
                    if (!s.is_string()) {
                        error = where + "'sprites' must be a list of texts";
                        return false;
                    }
                    rule.sprites.push_back(s.get<std::string>());
                }
            }
            // A rule without its own collider inherits the tile's default, which is why
            // "defaultCollider" is read before the list.
            rule.colliderType = t.defaultColliderType;
            if (r.contains("collider") &&
                !ReadTileColliderType(r["collider"], rule.colliderType, error)) {
                error = where + error;
                return false;
            }
            t.rules.push_back(std::move(rule));
        }
    }
    // The name is the last check, so a failed read leaves `out` as it was. Without this key `out`
    // keeps its name.
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            error = "'name' must be a text";
            return false;
        }
        out.SetName(j["name"].get<std::string>());
    }
    out.defaultSprite = std::move(t.defaultSprite);
    out.defaultColliderType = t.defaultColliderType;
    out.rules = std::move(t.rules);
    return true;
}

}  // namespace engine
