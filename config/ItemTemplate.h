#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// The balls of the older wardrobe panel. Key: a prefix, ":" and the ball number ("ball:3").
class ItemTemplate : public Table<ItemTemplate> {
public:
    static constexpr std::string_view kAssetName = "ItemTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<ItemTemplate>>& Columns();

    // A LockType value: 0 unlocked, 2 bought with coins, 7 unlocked by videos.
    int32_t LockType = 0;
    // Column "note": a designer's note; not read by the game.
    // Price in coins (lock type 2).
    int32_t coin = 0;
    // Videos needed to unlock (lock type 7).
    int32_t getfree = 0;
    // Skin kind, as in ItemSkillTemplate.
    std::string ballType;
    // Skin object name.
    std::string name;
};

}  // namespace slingball
