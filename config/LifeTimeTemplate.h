#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// The time upgrade. Key: the upgrade level, "1" to "101".
class LifeTimeTemplate : public Table<LifeTimeTemplate> {
public:
    static constexpr std::string_view kAssetName = "LifeTimeTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<LifeTimeTemplate>>& Columns();

    // Coins that the upgrade to this level costs.
    int32_t coin = 0;
    // Seconds on the big level's countdown at this level.
    float property = 0.0f;
};

}  // namespace slingball
