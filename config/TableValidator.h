#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/RequiredKeys.h"

namespace slingball {

// Checks the shipped table texts, as fetched through ConfigManager's text source (the asset
// store by default): every table asset exists and every record parses strictly (field count,
// integers, floats, booleans, no line breaks in texts, unique keys without white space); every
// string reference resolves in both string tables, which hold the same keys and placeholders;
// every key in RequiredKeys() and in `moreKeys` (e.g. the keys the screens' labels name) exists;
// every LevelTemplate row names a layout listed in RealLevelTemplate; and the cross-table rules of
// skins, chests, skills, upgrades and sounds hold.
//
// Appends one line per fault to `problems` ("Tables/<name>.txt: <key or record N>: what is
// wrong") and the number of records of every table asset to `rowCounts`, in fetch order with the
// Chinese string table after the English one. With an `assetRoot`, every sound clip's file
// must be there too. True when nothing is wrong. Touches no table state.
bool ValidateTables(std::vector<std::string>& problems,
                    std::vector<std::pair<std::string, size_t>>& rowCounts,
                    const std::filesystem::path& assetRoot = {},
                    const std::vector<RequiredKey>& moreKeys = {});

}  // namespace slingball
