/*
 * Holds the parts of the turret cycles that don't depend on the turret's type. The ids built here
 * name the sequences that TurnTower starts and StopAll kills, so both must use ids made from the
 * same hash.
 */
#include "level/TurretMotion.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace slingball::turret {

// A hash of "7" gives "FireBullet7" and "Move7", among others.
CycleIds IdsOf(std::string_view hash) {
    const auto name = [hash](std::string_view prefix) { return std::string(prefix) += hash; };
    return {name(kTowerSeq), name(kFireSeq), name(kBurstSeq), name(kMoveSeq)};
}

// With three entries, -1 gives 0, 0 gives 1 and 2 gives 0; an index left beyond a shortened list
// also returns to 0.
int NextIndex(int current, size_t count) {
    if (count == 0) return -1;
    const int next = current + 1;
    return (next < 0 || next >= static_cast<int>(count)) ? 0 : next;
}

void TurnTower(engine::Transform* tower, const TowerProperty& p, std::string_view id,
               engine::Object* target, engine::TweenFunction<void()> next) {
    engine::Sequence seq = engine::Sequence::Create();
    if (tower) {
        engine::Ref<engine::Transform> ref(tower);
        // The turn's start is read once, when it starts; from there the angle is set as the
        // tween runs rather than read back from the rotation, so turns past 180 degrees are not
        // folded.
        seq.Append(engine::DOTo([ref] { return ref ? ref->localEulerAngles().z : 0.f; },
                                [ref](float v) {
                                    if (!ref) return;
                                    engine::Vector3 e = ref->localEulerAngles();
                                    e.z = v;
                                    ref->SetLocalEulerAngles(e);
                                },
                                p.TowerRotateAngle, p.TowerRotateTime)
                       .SetRelative()
                       .SetEase(engine::Ease::Linear));
    } else {
        // A missing tower still takes the full turning time, so the cycle keeps its rhythm.
        seq.AppendInterval(p.TowerRotateTime);
    }
    seq.AppendInterval(p.TowerWaitTime);
    // Runs after the turn and the wait, which lets the caller chain the next property.
    seq.OnComplete(std::move(next));
    seq.SetId(id);
    if (target) seq.SetTarget(target);
}

void StopAll(const CycleIds& ids) {
    for (const std::string* id : {&ids.tower, &ids.fire, &ids.burst, &ids.move})
        engine::TweenManager::Kill(*id);
}

}  // namespace slingball::turret
