#pragma once

#include <nlohmann/json.hpp>

namespace slingball {

// The "scene" section of the state dump: the active scene's name and root objects, the name of
// the layout being played ("" when none) and the variant its active group shows ("Easy",
// "Normal", "Hard"; null when the layout has no active variant group or there is no layout).
nlohmann::json SceneSection();

}  // namespace slingball
