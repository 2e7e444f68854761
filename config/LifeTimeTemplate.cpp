/*
 * Binds the two fields after an upgrade level's key, an integer cost and then a float.
 */
#include "config/LifeTimeTemplate.h"

namespace slingball {

const std::vector<Column<LifeTimeTemplate>>& LifeTimeTemplate::Columns() {
    static const std::vector<Column<LifeTimeTemplate>> columns = {
        Col("coin", &LifeTimeTemplate::coin),
        Col("property", &LifeTimeTemplate::property),
    };
    return columns;
}

}  // namespace slingball
