#pragma once

#include <string_view>

#include "engine/core/MethodArg.h"

namespace engine {
class GameObject;
}

namespace slingball {

// Calls `method` on every component of `object` that registered it, without the log line an
// unknown name gives. The ball reaches the skill followers and effect objects this way, so that
// a scene without them (or without one of them) simply has nobody to call. False when no
// component took the call (or there is no object).
bool CallByName(engine::GameObject* object, std::string_view method, const engine::MethodArg& arg = {});

}  // namespace slingball
