#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tiled/TiledMap.h"

namespace engine {

// Reads a file a map refers to (external tileset, object template) by its resolved path: the
// referring file's folder joined with the reference, lexically normalised ("../" kept where it
// leads above the first folder). Returns the contents, or nothing when the file cannot be read.
using TiledFileLoader = std::function<std::optional<std::string>(const std::string& path)>;

// The outcome of a load. The map is there only when no error was found: a level with a fault is
// refused whole, so nothing half-checked reaches the physics. Errors are in file order.
struct TiledLoadResult {
    std::optional<TiledMap> map;
    std::vector<TiledError> errors;

    bool Ok() const { return map.has_value(); }
    // Every error's formatted line, one per line.
    std::string ErrorText() const;
};

// Parses a TMX (XML) map held in memory. `virtualPath` names it in errors and is the base for
// the paths it contains; `loader` supplies external tilesets and templates (none when empty).
// With a `reachRoot`, every file the map reads (tilesets, templates, images) must lie under
// that folder (lexically: absolute references and "../" leaving it are refused with an error,
// and nothing outside it is read). Never throws; collects errors instead.
TiledLoadResult ParseTmx(std::string_view text, std::string_view virtualPath,
                         const TiledFileLoader& loader = {},
                         const std::filesystem::path& reachRoot = {});

// The same for a JSON map (.tmj / .json), current and older Tiled JSON alike.
TiledLoadResult ParseTmj(std::string_view text, std::string_view virtualPath,
                         const TiledFileLoader& loader = {},
                         const std::filesystem::path& reachRoot = {});

// Parses by extension: ".tmx" as TMX, ".tmj" and ".json" as JSON.
TiledLoadResult ParseTiledMap(std::string_view text, std::string_view virtualPath,
                              const TiledFileLoader& loader = {},
                              const std::filesystem::path& reachRoot = {});

// Whether `file` lies inside `folder` (both made absolute and normalised, links not followed).
bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

// Reads a file from disk for the loaders (nothing if missing, unreadable, a folder or larger
// than TiledLimits::kMaxFileBytes).
std::optional<std::string> ReadTiledFile(const std::string& path);

// Loads the map file at `path` (by extension) with its external files from disk (only those
// under `reachRoot`, when given), and writes every error to engine::Log::Error.
TiledLoadResult LoadTiledMap(const std::filesystem::path& path,
                             const std::filesystem::path& reachRoot = {});

}  // namespace engine
