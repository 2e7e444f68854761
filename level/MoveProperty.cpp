/*
 * Moves a transform along a route one leg at a time, and converts legs to and from JSON.
 * WalkNextLeg holds no state: the caller owns the index and passes in `next`, which usually calls
 * back for the following leg, so a route is a chain of separate sequences. Reading validates the
 * legs, which keeps negative times out of the tweens built from them.
 */
#include "level/MoveProperty.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"

namespace slingball {

namespace {

// `what` names the field in the error text.
float FiniteNumber(const nlohmann::json& j, const char* what) {
    if (!j.is_number()) throw std::runtime_error(std::string(what) + ": expected a number");
    double d = j.get<double>();
    if (!std::isfinite(d)) throw std::runtime_error(std::string(what) + ": not a finite number");
    return static_cast<float>(d);
}

}  // namespace

bool WalkNextLeg(const std::vector<MoveProperty>& legs, int& currentPathNo, LoopType loopType,
                 LegWalk walk) {
    if (!walk.walker || legs.empty()) return false;
    const int count = static_cast<int>(legs.size());
    // With three legs, an index starting at -1 goes 0, 1, 2. After that Repeat returns to 0, while
    // None leaves it at 2 and returns false, also on later calls.
    if (currentPathNo < 0) {
        currentPathNo = 0;
    } else if (currentPathNo + 1 < count) {
        ++currentPathNo;
    } else if (loopType == LoopType::Repeat) {
        currentPathNo = 0;
    } else {
        return false;
    }
    // Copied because the callback below runs after this call has returned, when the caller's list
    // may have changed.
    const MoveProperty leg = legs[static_cast<size_t>(currentPathNo)];
    engine::Sequence seq = engine::Sequence::Create();
    seq.AppendInterval(leg.startWaitTime);
    if (walk.beforeMove)
        seq.AppendCallback([beforeMove = std::move(walk.beforeMove), leg] { beforeMove(leg); });
    seq.Append(engine::DOLocalMove(walk.walker, leg.offset, leg.moveTime)
                   .SetRelative()
                   .SetEase(engine::Ease::Linear));
    seq.OnComplete(std::move(walk.next));
    if (!walk.id.empty()) seq.SetId(walk.id);
    if (walk.target) seq.SetTarget(walk.target);
    return true;
}

void from_json(const nlohmann::json& j, MoveProperty& move) {
    if (!j.is_object()) throw std::runtime_error("a route leg: expected an object");
    // Starts from the defaults, so a reused object keeps nothing from its earlier values when keys
    // are missing.
    move = MoveProperty{};
    if (auto it = j.find("offset"); it != j.end()) {
        if (!it->is_array() || it->size() < 2 || it->size() > 3)
            throw std::runtime_error("offset: expected [x, y] or [x, y, z]");
        move.offset.x = FiniteNumber((*it)[0], "offset");
        move.offset.y = FiniteNumber((*it)[1], "offset");
        if (it->size() == 3) move.offset.z = FiniteNumber((*it)[2], "offset");
    }
    if (auto it = j.find("moveTime"); it != j.end()) move.moveTime = FiniteNumber(*it, "moveTime");
    if (auto it = j.find("startWaitTime"); it != j.end())
        move.startWaitTime = FiniteNumber(*it, "startWaitTime");
    if (move.moveTime < 0) throw std::runtime_error("moveTime: negative");
    if (move.startWaitTime < 0) throw std::runtime_error("startWaitTime: negative");
}

void to_json(nlohmann::json& j, const MoveProperty& move) {
    // Writes z even when it is 0; from_json accepts the three-number form.
    j = nlohmann::json{{"offset", {move.offset.x, move.offset.y, move.offset.z}},
                       {"moveTime", move.moveTime},
                       {"startWaitTime", move.startWaitTime}};
}

}  // namespace slingball
