#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/StringTemplate.h"
#include "config/Table.h"

namespace slingball {

// The skills. Key: the name of a SkillType value ("ShockWave").
class SkillTemplate : public Table<SkillTemplate> {
public:
    static constexpr std::string_view kAssetName = "SkillTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<SkillTemplate>>& Columns();

    // Skill name: the records of the listed string keys (none for a key that the
    // string table lacks) and the first of them (none for an empty list).
    std::vector<const StringTemplate*> nameList;
    const StringTemplate* name = nullptr;
    // Skill description: the records of the listed string keys (none for a key that the
    // string table lacks) and the first of them (none for an empty list).
    std::vector<const StringTemplate*> descList;
    const StringTemplate* desc = nullptr;
    // Highest level of the skill.
    int32_t maxLevel = 0;
    // Shown big level from which the skill can be unlocked; 0 = owned from the start.
    int32_t level = 0;
};

}  // namespace slingball
