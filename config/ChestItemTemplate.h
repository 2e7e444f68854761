#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// The skins that the chest room offers, in offering order. Key: the row number in decimal ("0",
// "1", ...).
class ChestItemTemplate : public Table<ChestItemTemplate> {
public:
    static constexpr std::string_view kAssetName = "ChestItemTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<ChestItemTemplate>>& Columns();

    // Key of the ItemSkillTemplate row of the skin in the chest.
    std::string itemKey;
};

}  // namespace slingball
