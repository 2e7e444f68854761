/*
 * Binds the one field after a layout's key as an integer; malformed text reads as 0.
 */
#include "config/RealLevelTemplate.h"

namespace slingball {

const std::vector<Column<RealLevelTemplate>>& RealLevelTemplate::Columns() {
    static const std::vector<Column<RealLevelTemplate>> columns = {
        Col("Difficult", &RealLevelTemplate::Difficult),
    };
    return columns;
}

}  // namespace slingball
