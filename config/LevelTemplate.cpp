/*
 * Binds the single field after a level's key, taken verbatim, to its layout name.
 */
#include "config/LevelTemplate.h"

namespace slingball {

const std::vector<Column<LevelTemplate>>& LevelTemplate::Columns() {
    static const std::vector<Column<LevelTemplate>> columns = {
        Col("realLevel", &LevelTemplate::realLevel),
    };
    return columns;
}

}  // namespace slingball
