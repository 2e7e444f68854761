/*
 * Turns tile JSON into tile assets and makes the loaders for them known to Resources. A static
 * object registers LoadTile and LoadRuleTile during static initialisation; each loader reads the
 * file, passes the parsed value to the FromJson of its tile type, and returns null on failure.
 * Both tile formats share ReadTileColliderType, so they accept the same collider values.
 */
#include "engine/tilemap/TileBase.h"

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/FieldCodec.h"
#include "engine/tilemap/RuleTile.h"

namespace engine {

bool ReadTileColliderType(const nlohmann::json& j, TileColliderType& out, std::string& error) {
    // The JSON library does not count 1.0 as an integer, so a floating-point number falls through
    // to the final error. `out` is written only on success.
    if (j.is_number_integer()) {
        int v = -1;
        std::string unfit;
        if (!ReadJsonNumber(j, v, unfit) || v < 0 || v > 2) {
            error = "collider " + j.dump() + " is not 0, 1 or 2";
            return false;
        }
        out = static_cast<TileColliderType>(v);
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Just two spellings of each word match; "NONE" is refused.
        if (s == "none" || s == "None")
            out = TileColliderType::None;
        else if (s == "sprite" || s == "Sprite")
            out = TileColliderType::Sprite;
        else if (s == "grid" || s == "Grid")
            out = TileColliderType::Grid;
        else {
            error = "collider '" + s + "' is not \"none\", \"sprite\" or \"grid\"";
            return false;
        }
        return true;
    }
    error = "collider must be \"none\", \"sprite\" or \"grid\"";
    return false;
}

std::string TileBase::name() const {
    if (!mName.empty()) return mName;
    const std::string& path = Path();
    size_t slash = path.rfind('/');
    // "Tiles/ground" gives "ground"; a path without a slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Tile::FromJson(const nlohmann::json& j, Tile& out, std::string& error) {
    if (!j.is_object()) {
        error = "a tile must be a JSON object";
        return false;
    }
    Tile t;
    if (j.contains("sprite")) {
        if (!j["sprite"].is_string()) {
            error = "'sprite' must be a text (an asset path)";
            return false;
        }
        t.sprite = j["sprite"].get<std::string>();
    }
    if (j.contains("collider") && !ReadTileColliderType(j["collider"], t.colliderType, error))
        return false;
    if (j.contains("color") && !ReadColor(j["color"], t.color, error)) {
        error = "'color': " + error;
        return false;
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            error = "'name' must be a text";
            return false;
        }
        t.SetName(j["name"].get<std::string>());
    }
    // Reached only after the checks above, so a failed read leaves `out` unchanged.
    out.sprite = std::move(t.sprite);
    out.colliderType = t.colliderType;
    out.color = t.color;
    // An empty name is not passed on, so it cannot wipe one that `out` already has.
    if (!t.name().empty()) out.SetName(t.name());
    return true;
}

namespace {

std::shared_ptr<Asset> LoadTile(const std::filesystem::path& file, std::string_view,
                                std::string& error) {
    nlohmann::json j = ReadJsonFile(file, error);
    // A discarded value is how the JSON library marks input it could not parse, so there is
    // nothing to build a tile from.
    if (j.is_discarded()) return nullptr;
    auto tile = std::make_shared<Tile>();
    if (!Tile::FromJson(j, *tile, error)) return nullptr;
    return tile;
}

std::shared_ptr<Asset> LoadRuleTile(const std::filesystem::path& file, std::string_view,
                                    std::string& error) {
    nlohmann::json j = ReadJsonFile(file, error);
    if (j.is_discarded()) return nullptr;
    auto tile = std::make_shared<RuleTile>();
    if (!RuleTile::FromJson(j, *tile, error)) return nullptr;
    return tile;
}

// Both loaders are registered under TileBase as well as under their own type, so code that asks
// for the base type, as the tile map's field reader does, can receive either kind.
struct TileLoaders {
    TileLoaders() {
        Resources::RegisterLoader(typeid(Tile), ".tile.json", LoadTile);
        Resources::RegisterLoader(typeid(RuleTile), ".ruletile.json", LoadRuleTile);
        Resources::RegisterLoader(typeid(TileBase), ".tile.json", LoadTile);
        Resources::RegisterLoader(typeid(TileBase), ".ruletile.json", LoadRuleTile);
    }
} const kTileLoaders;

}  // namespace
}  // namespace engine
