#pragma once

#include <nlohmann/json.hpp>

namespace slingball {

// The "ui" section of the state dump: the canvases on screen in drawing order, each with its
// path from the scene root, its sorting order, its active panels (the active objects right
// below it, in drawing order) and every active, enabled text below it with its path below the
// canvas and the string it shows. A run's screen can be checked from it without pixels.
nlohmann::json UiSection();

}  // namespace slingball
