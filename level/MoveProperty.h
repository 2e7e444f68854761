#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/tween/TweenFunction.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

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

// How a walker takes a leg of its route (see WalkNextLeg).
struct LegWalk {
    engine::Transform* walker = nullptr;  // moved by the leg's offset
    engine::Object* target = nullptr;     // the leg's tween dies with it, if given
    std::string_view id{};                // the leg's tween id, if given
    // Called when the leg's wait is over, just before its move (e.g. to face the way).
    engine::TweenFunction<void(const MoveProperty&)> beforeMove{};
    engine::TweenFunction<void()> next{};  // when the leg is over (typically: walk the next one)
};

// Walks the leg after `currentPathNo` of `legs` (the first when it is below 0): a pause of the
// leg's start wait, a linear move by its offset, then `walk.next`. After the last leg the route
// starts over with LoopType::Repeat and ends otherwise. Returns false when no leg was started
// (no walker, no legs, or the route has ended).
bool WalkNextLeg(const std::vector<MoveProperty>& legs, int& currentPathNo, LoopType loopType,
                 LegWalk walk);

// Prefab and level form: {"offset": [x, y] or [x, y, z], "moveTime": s, "startWaitTime": s};
// missing times are 0. A non-finite value or a negative time is refused (thrown as a read error).
void from_json(const nlohmann::json& j, MoveProperty& move);
void to_json(nlohmann::json& j, const MoveProperty& move);

}  // namespace slingball
