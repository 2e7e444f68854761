/*
 * Ties the "itemKey" column to its field, in a list built once and shared.
 */
#include "config/ChestItemTemplate.h"

namespace slingball {

const std::vector<Column<ChestItemTemplate>>& ChestItemTemplate::Columns() {
    static const std::vector<Column<ChestItemTemplate>> columns = {
        Col("itemKey", &ChestItemTemplate::itemKey),
    };
    return columns;
}

}  // namespace slingball
