#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/tiled/TiledMap.h"

// How the values of a Tiled map become prefab JSON (used by LevelMapConverter; see its header
// for the rules as a designer meets them).

namespace engine::level_detail {

// JSON texts in properties may nest this deep, no deeper.
inline constexpr int kMaxJsonDepth = 32;
// A list in a JSON text holds at most this many items (routes, polygons, turret cycles).
inline constexpr std::size_t kMaxJsonListItems = 256;

// Parses JSON text from a property: at most kMaxJsonDepth levels deep, no list longer than
// kMaxJsonListItems, every number finite.
// Nothing, with `error` set, otherwise.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

// True when a text property is meant as JSON: trimmed, it starts with '[', '{' or '"'.
bool LooksLikeJson(std::string_view text);

// The asset path of a file below `assetRoot` ("Tiles/ground" for
// ".../assets/Tiles/ground.tile.json"): relative to the root, everything from the first dot of its
// last part dropped. "" stays "". Nothing, with `error` set, for a file outside the root.
std::optional<std::string> FileToAssetPath(const std::string& file,
                                           const std::filesystem::path& assetRoot,
                                           std::string& error);

// The field value a property gives (every type but Object, which names another object):
// String as text or, when LooksLikeJson, as parsed JSON; Int and Float as numbers; Bool;
// Color as [r, g, b, a] in 0..1; File as an asset path (FileToAssetPath); Class as the JSON
// object of its members. Nothing, with `error` set, when the value cannot be used.
std::optional<nlohmann::json> PropertyJson(const TiledProperty& property,
                                           const std::filesystem::path& assetRoot,
                                           std::string& error);

// A safe asset path: relative, '/'-separated, no empty, "." or ".." parts, no backslash or NUL.
bool IsPlainAssetPath(std::string_view path);

// World points as [[x, y], ...] shifted by minus `origin`.
nlohmann::json PointsJson(const std::vector<TiledVec2>& points, TiledVec2 origin = {});

}  // namespace engine::level_detail
