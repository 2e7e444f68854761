#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "level/MoveProperty.h"
#include "level/TurretProperty.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace slingball {

// The cycles both enemy turrets share: turning the tower and walking a route. Every cycle is a
// tween sequence in game time named by a fixed prefix followed by the turret's hash, so the
// turret finds and stops them by name.
namespace turret {

inline constexpr std::string_view kTowerSeq = "GetCurrentTowerProperty";
inline constexpr std::string_view kFireSeq = "FireBullet";
inline constexpr std::string_view kBurstSeq = "FireSeq";
inline constexpr std::string_view kMoveSeq = "Move";

// The next index of a list walked in order and repeated: from -1 (nothing taken yet) to 0,
// then up by one, wrapping to 0 after the last. -1 for an empty list.
int NextIndex(int current, size_t count);

// Turns `tower` about its local z axis by `p.TowerRotateAngle` degrees (added to its angle
// when the turn starts) over `p.TowerRotateTime` with linear ease, waits `p.TowerWaitTime`,
// then calls `next`. The sequence is named `id` and targets `target`.
void TurnTower(engine::Transform* tower, const TowerProperty& p, const std::string& id,
               engine::Object* target, std::function<void()> next);

// Walks the next leg of `legs` (the rabbit's route without facing flips): a pause of the leg's
// start wait, a linear move by its offset, then `next`. After the last leg the route starts
// over with LoopType::Repeat and ends otherwise. Returns false when no leg was started.
bool WalkNextLeg(engine::Transform* walker, const std::vector<MoveProperty>& legs,
                 int& currentPathNo, LoopType loopType, const std::string& id,
                 engine::Object* target, std::function<void()> next);

// Stops the four named sequences of the turret with that hash.
void StopAll(const std::string& hash);

}  // namespace turret
}  // namespace slingball
