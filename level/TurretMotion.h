#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenFunction.h"
#include "level/MoveProperty.h"
#include "level/TurretProperty.h"

namespace slingball {

// The cycles both enemy turrets share: turning the tower and walking a route. Every cycle is a
// tween sequence in game time named by a fixed prefix followed by the turret's hash, so the
// turret finds and stops them by name.
namespace turret {

inline constexpr std::string_view kTowerSeq = "GetCurrentTowerProperty";
inline constexpr std::string_view kFireSeq = "FireBullet";
inline constexpr std::string_view kBurstSeq = "FireSeq";
inline constexpr std::string_view kMoveSeq = "Move";

// The names of one turret's four cycles, made once from its hash so that starting a cycle
// builds no text.
struct CycleIds {
    std::string tower, fire, burst, move;
};
CycleIds IdsOf(std::string_view hash);

// The next index of a list walked in order and repeated: from -1 (nothing taken yet) to 0,
// then up by one, wrapping to 0 after the last. -1 for an empty list.
int NextIndex(int current, size_t count);

// Turns `tower` about its local z axis by `p.TowerRotateAngle` degrees (added to its angle
// when the turn starts) over `p.TowerRotateTime` with linear ease, waits `p.TowerWaitTime`,
// then calls `next`. The sequence is named `id` and targets `target`.
void TurnTower(engine::Transform* tower, const TowerProperty& p, std::string_view id,
               engine::Object* target, engine::TweenFunction<void()> next);

// Takes the turret's next tower property and turns its tower by it; when the turn is over the
// turret takes the next one. A property with no time at all is not turned: it would turn for
// ever within one frame. Shared by the bullet and the laser turret.
template <class Turret>
void TurnToNextTower(Turret& t) {
    if (t.IsBroken()) return;
    t.currentTowerPropertyNo = NextIndex(t.currentTowerPropertyNo, t.towerPropertyList.size());
    if (t.currentTowerPropertyNo < 0) return;
    t.currentTowerProperty = t.towerPropertyList[static_cast<size_t>(t.currentTowerPropertyNo)];
    if (t.currentTowerProperty.TowerRotateTime + t.currentTowerProperty.TowerWaitTime <= 0) return;
    engine::Ref<Turret> me(&t);
    engine::GameObject* tower = t.CannonTowerGo.Get();
    TurnTower(tower ? tower->transform() : nullptr, t.currentTowerProperty, t.cycleIds.tower,
              t.gameObject(), [me] {
                  if (me) me->GetCurrentTowerProperty();
              });
}

// Walks the turret's next route leg; when the leg is over the turret walks the next one.
// Shared by the bullet and the laser turret.
template <class Turret>
void WalkRoute(Turret& t) {
    if (t.IsBroken()) return;
    engine::Ref<Turret> me(&t);
    WalkNextLeg(
        t.MovePropertyList, t.currentPathNo, t.loopType,
        {.walker = t.transform(), .target = t.gameObject(), .id = t.cycleIds.move, .next = [me] {
             if (me) me->Move();
         }});
}

// Stops the four named sequences of a turret.
void StopAll(const CycleIds& ids);

}  // namespace turret
}  // namespace slingball
