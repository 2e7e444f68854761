#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/StringTemplate.h"
#include "config/Table.h"

namespace slingball {

// Every ball skin and trail of the store. Key: the item type and its number ("ball17", "trail1").
class ItemSkillTemplate : public Table<ItemSkillTemplate> {
public:
    static constexpr std::string_view kAssetName = "ItemSkillTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<ItemSkillTemplate>>& Columns();

    // Initial lock kind: 0 unlocked, 1 free, 2 normal, 3 legend, 4 chest.
    int32_t LockType = 0;
    // "ball" or "trail".
    std::string itemType;
    // The number that the selection keys store.
    int32_t itemNo = 0;
    // Balls: "ball" for a ball skin, any other value for a character skin.
    std::string ballType;
    // Name of the child object that shows this skin.
    std::string name;
    // Display name of the item: the records of the listed string keys (none for a key that the
    // string table lacks) and the first of them (none for an empty list).
    std::vector<const StringTemplate*> showNameList;
    const StringTemplate* showName = nullptr;
    // The ball's normal speed with this skin.
    float speed = 0.0f;
    // The ball body's linear drag with this skin.
    float linerDrag = 0.0f;
    // "," list of SkillTemplate keys that the skin brings; may be empty.
    std::string skill;
};

}  // namespace slingball
