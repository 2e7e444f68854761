#pragma once

#include <string>

#include "engine/core/Component.h"

namespace slingball {

// On the root of a built level: the layout it was built from (after any fallback), so the
// state dump names what is on screen rather than what the progression will open next.
class LayoutSource : public engine::Component {
public:
    std::string layoutName;
};

}  // namespace slingball
