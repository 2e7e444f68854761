#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// Every level layout that the endless mode may draw. Key: the layout name; bonus layouts contain
// "chestlevel".
class RealLevelTemplate : public Table<RealLevelTemplate> {
public:
    static constexpr std::string_view kAssetName = "RealLevelTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<RealLevelTemplate>>& Columns();

    // Difficulty group 1, 2 or 3 of a normal layout; ignored for bonus layouts.
    int32_t Difficult = 0;
};

}  // namespace slingball
