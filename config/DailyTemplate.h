#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// The daily reward cycle. Key: the day of the cycle, "1" to "5".
class DailyTemplate : public Table<DailyTemplate> {
public:
    static constexpr std::string_view kAssetName = "DailyTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<DailyTemplate>>& Columns();

    // Diamonds given on that day.
    int32_t diamond = 0;
};

}  // namespace slingball
