/*
 * Binds the four fields after a skill's key; the name and description lists each fill a list
 * member and a first-record member.
 */
#include "config/SkillTemplate.h"

namespace slingball {

const std::vector<Column<SkillTemplate>>& SkillTemplate::Columns() {
    static const std::vector<Column<SkillTemplate>> columns = {
        Col("nameList", &SkillTemplate::nameList, &SkillTemplate::name),
        Col("descList", &SkillTemplate::descList, &SkillTemplate::desc),
        Col("maxLevel", &SkillTemplate::maxLevel),
        Col("level", &SkillTemplate::level),
    };
    return columns;
}

}  // namespace slingball
