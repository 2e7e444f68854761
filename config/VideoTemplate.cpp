/*
 * Binds the table columns after the key to the members of VideoTemplate, so the list must follow
 * the order of the text; it is built once, on the first Columns() call.
 */
#include "config/VideoTemplate.h"

namespace slingball {

const std::vector<Column<VideoTemplate>>& VideoTemplate::Columns() {
    static const std::vector<Column<VideoTemplate>> columns = {
        Col("no", &VideoTemplate::no),
        Col("main_scene", &VideoTemplate::main_scene),
        Col("sub_scene", &VideoTemplate::sub_scene),
        Col("ad_type", &VideoTemplate::ad_type),
        Col("reward_type", &VideoTemplate::reward_type),
        Col("reward_name", &VideoTemplate::reward_name),
        Col("reward_num", &VideoTemplate::reward_num),
    };
    return columns;
}

}  // namespace slingball
