#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/level/LevelMapConverter.h"

// Level maps as assets. `Resources::Load<PrefabAsset>("Levels/L01_1")` finds "L01_1.prefab.json"
// first and then "L01_1.tmx" or "L01_1.tmj" (Tiled's TMX and JSON maps), built by
// LevelMapConverter into a template named "L01_1" with the current engine's level asset rules. A
// map the Tiled loader refuses gives no asset; problems found while converting are logged (naming
// the file and the object or layer) and the level is built without what is wrong. A JSON prefab
// cannot nest a Tiled map through "prefab" (nested prefabs are read as JSON).

namespace engine {

// The rules level maps loaded as assets are built with, for the current engine (until set: the
// default LevelRules). The game sets its own before it loads a level.
void SetLevelAssetRules(LevelRules rules);
const LevelRules& LevelAssetRules();

// Reads the map file (TMX by ".tmx", JSON by ".tmj"/".json") with its tilesets and templates
// and builds it by `rules`, the root named after the file without extension. Nothing is logged.
// A map the loader refuses, or one past LevelLimits, gives a null root and the reasons as
// problems.
LevelBuildResult LoadLevelMap(const std::filesystem::path& file, const LevelRules& rules);

// Every problem of the level map at `file`, formatted "file: object 12: what is wrong" (or
// `file: layer "GroundMap": ...`, or "file: ..." for the map as a whole), as the game would
// meet them; empty when the level is sound. Also lists what the asset store logs while the
// level's prefabs and tiles load. Prefabs come from the current Resources root.
std::vector<std::string> ValidateLevelFile(const std::filesystem::path& file,
                                           const LevelRules& rules);

// ValidateLevelFile over every .tmx and .tmj file below `assetRoot`/`rules.levelFolder`, in
// path order, with Resources rooted at `assetRoot` meanwhile. `levelCount`, when given,
// receives the number of maps checked.
std::vector<std::string> ValidateAllLevels(const std::filesystem::path& assetRoot,
                                           const LevelRules& rules,
                                           std::size_t* levelCount = nullptr);

}  // namespace engine
