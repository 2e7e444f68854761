/*
 * Binds a string record's single text field and provides the lookup that other tables' string
 * lists resolve through.
 */
#include "config/StringTemplate.h"

namespace slingball {

const std::vector<Column<StringTemplate>>& StringTemplate::Columns() {
    static const std::vector<Column<StringTemplate>> columns = {
        Col("text", &StringTemplate::text),
    };
    return columns;
}

// Parses the string table first if needed, so other tables may be built before it.
const StringTemplate* FindStringRecord(std::string_view key) {
    return StringTemplate::Tem(key);
}

}  // namespace slingball
