#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/StringTemplate.h"
#include "config/Table.h"

namespace slingball {

// Message texts made of several strings. Key: the message key.
class MessageTemplate : public Table<MessageTemplate> {
public:
    static constexpr std::string_view kAssetName = "MessageTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<MessageTemplate>>& Columns();

    // The message's texts: the records of the listed string keys (none for a key that the
    // string table lacks) and the first of them (none for an empty list).
    std::vector<const StringTemplate*> textList;
    const StringTemplate* text = nullptr;
};

}  // namespace slingball
