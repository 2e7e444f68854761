/*
 * Binds a message's one list field to both its resolved string records and the first one.
 */
#include "config/MessageTemplate.h"

namespace slingball {

const std::vector<Column<MessageTemplate>>& MessageTemplate::Columns() {
    static const std::vector<Column<MessageTemplate>> columns = {
        Col("textList", &MessageTemplate::textList, &MessageTemplate::text),
    };
    return columns;
}

}  // namespace slingball
