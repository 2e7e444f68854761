/*
 * Binds the four fields after a sound's key by position: a verbatim path, two floats and a boolean
 * that is false when malformed.
 */
#include "config/SoundTemplate.h"

namespace slingball {

const std::vector<Column<SoundTemplate>>& SoundTemplate::Columns() {
    static const std::vector<Column<SoundTemplate>> columns = {
        Col("ClipPath", &SoundTemplate::ClipPath),
        Col("Delay", &SoundTemplate::Delay),
        Col("volume", &SoundTemplate::volume),
        Col("IsLoop", &SoundTemplate::IsLoop),
    };
    return columns;
}

}  // namespace slingball
