/*
 * Binds the two fields after a slow-time level's key, an integer cost and then a float.
 */
#include "config/SlowTimeTemplate.h"

namespace slingball {

const std::vector<Column<SlowTimeTemplate>>& SlowTimeTemplate::Columns() {
    static const std::vector<Column<SlowTimeTemplate>> columns = {
        Col("coin", &SlowTimeTemplate::coin),
        Col("property", &SlowTimeTemplate::property),
    };
    return columns;
}

}  // namespace slingball
