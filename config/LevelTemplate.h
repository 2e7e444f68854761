#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// The authored level sequence. Key: big level and sub level joined by ":" ("1:1" to "33:3").
class LevelTemplate : public Table<LevelTemplate> {
public:
    static constexpr std::string_view kAssetName = "LevelTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<LevelTemplate>>& Columns();

    // Name of the level layout under "Entities/Prefabs/Level/finish/".
    std::string realLevel;
};

}  // namespace slingball
