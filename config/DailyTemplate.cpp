/*
 * Binds the one field after the key of a daily record to its integer member.
 */
#include "config/DailyTemplate.h"

namespace slingball {

const std::vector<Column<DailyTemplate>>& DailyTemplate::Columns() {
    static const std::vector<Column<DailyTemplate>> columns = {
        Col("diamond", &DailyTemplate::diamond),
    };
    return columns;
}

}  // namespace slingball
