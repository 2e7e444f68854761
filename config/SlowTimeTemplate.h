#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// The slow-time upgrade. Key: the upgrade level, "1" to "101".
class SlowTimeTemplate : public Table<SlowTimeTemplate> {
public:
    static constexpr std::string_view kAssetName = "SlowTimeTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<SlowTimeTemplate>>& Columns();

    // Coins that the upgrade to this level costs.
    int32_t coin = 0;
    // Seconds that one touch may hold the game in slow motion.
    float property = 0.0f;
};

}  // namespace slingball
