#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// Every text shown to the player, from "StringTemplate" or, on a Chinese device,
// "StringTemplate_Chinese". Key: the text key.
class StringTemplate : public Table<StringTemplate> {
public:
    static constexpr std::string_view kAssetName = "StringTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<StringTemplate>>& Columns();

    // The text; may hold "{0}" and "{1}" placeholders and "/n" for a line break.
    std::string text;
};

}  // namespace slingball
