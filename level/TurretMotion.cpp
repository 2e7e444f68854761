#include "level/TurretMotion.h"

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace slingball::turret {

int NextIndex(int current, size_t count) {
    if (count == 0) return -1;
    const int next = current + 1;
    return (next < 0 || next >= static_cast<int>(count)) ? 0 : next;
}

void TurnTower(engine::Transform* tower, const TowerProperty& p, const std::string& id,
               engine::Object* target, std::function<void()> next) {
    engine::Sequence seq = engine::Sequence::Create();
    if (tower) {
        engine::Ref<engine::Transform> ref(tower);
        // The angle is accumulated here rather than read back from the rotation, so that turns
        // past 180 degrees are not folded.
        auto angle = std::make_shared<float>(tower->localEulerAngles().z);
        seq.AppendCallback([ref, angle] {
            if (ref) *angle = ref->localEulerAngles().z;
        });
        seq.Append(engine::DOTo([angle] { return *angle; },
                                [ref, angle](float v) {
                                    *angle = v;
                                    if (!ref) return;
                                    engine::Vector3 e = ref->localEulerAngles();
                                    e.z = v;
                                    ref->SetLocalEulerAngles(e);
                                },
                                p.TowerRotateAngle, p.TowerRotateTime)
                       .SetRelative()
                       .SetEase(engine::Ease::Linear));
    } else {
        seq.AppendInterval(p.TowerRotateTime);
    }
    seq.AppendInterval(p.TowerWaitTime);
    seq.OnComplete(std::move(next));
    seq.SetId(id);
    if (target) seq.SetTarget(target);
}

void StopAll(const std::string& hash) {
    for (std::string_view prefix : {kTowerSeq, kFireSeq, kBurstSeq, kMoveSeq})
        engine::TweenManager::Kill(std::string(prefix) + hash);
}

}  // namespace slingball::turret
