/*
 * Binds the fields after an item's key by position; the unused note entry holds its place so that
 * coin does not read the note's field.
 */
#include "config/ItemTemplate.h"

namespace slingball {

const std::vector<Column<ItemTemplate>>& ItemTemplate::Columns() {
    static const std::vector<Column<ItemTemplate>> columns = {
        Col("LockType", &ItemTemplate::LockType), UnusedCol<ItemTemplate>("note"),
        Col("coin", &ItemTemplate::coin),         Col("getfree", &ItemTemplate::getfree),
        Col("ballType", &ItemTemplate::ballType), Col("name", &ItemTemplate::name),
    };
    return columns;
}

}  // namespace slingball
