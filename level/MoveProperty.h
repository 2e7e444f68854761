#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace slingball {

// One leg of a walking route: a pause, then a move by `offset` (relative to where the walker
// stands) over `moveTime` seconds.
struct MoveProperty {
    engine::Vector3 offset{0, 0, 0};
    float moveTime = 0;
    float startWaitTime = 0;
};

// What a route does after its last leg.
enum class LoopType {
    None = 0,    // walk the route once
    Repeat = 1,  // start over from the first leg
};

// Prefab and level form: {"offset": [x, y] or [x, y, z], "moveTime": s, "startWaitTime": s};
// missing times are 0. A non-finite value or a negative time is refused (thrown as a read error).
void from_json(const nlohmann::json& j, MoveProperty& move);
void to_json(nlohmann::json& j, const MoveProperty& move);

}  // namespace slingball
