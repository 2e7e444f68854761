/*
 * Binds the nine fields after the key of a skin record to its members by position. The name list
 * fills two members, the resolved string records and the first of them, so building a skin
 * consults the string table.
 */
#include "config/ItemSkillTemplate.h"

namespace slingball {

const std::vector<Column<ItemSkillTemplate>>& ItemSkillTemplate::Columns() {
    static const std::vector<Column<ItemSkillTemplate>> columns = {
        Col("LockType", &ItemSkillTemplate::LockType),
        Col("itemType", &ItemSkillTemplate::itemType),
        Col("itemNo", &ItemSkillTemplate::itemNo),
        Col("ballType", &ItemSkillTemplate::ballType),
        Col("name", &ItemSkillTemplate::name),
        Col("showNameList", &ItemSkillTemplate::showNameList, &ItemSkillTemplate::showName),
        Col("speed", &ItemSkillTemplate::speed),
        Col("linerDrag", &ItemSkillTemplate::linerDrag),
        Col("skill", &ItemSkillTemplate::skill),
    };
    return columns;
}

}  // namespace slingball
