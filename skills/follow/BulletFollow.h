#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "skills/follow/SkillFollowBase.h"

namespace engine {
class GameObject;
}

namespace slingball {

// "SkillBullet": the bullets that fire by themselves. Once owned it shows itself and its icons
// "bullet"+1 … "bullet"+n; each level step adds one loaded icon. Every frame of a running
// level, while an icon is loaded, it fires at the first target or turret within 5 units that
// no wall hides and that it has not shot at before: one bullet a frame, each icon reloading
// for 1 second of game time.
class BulletFollow : public SkillFollowBase {
public:
    static constexpr float kSearchRadius = 5.0f;
    static constexpr float kCastRadius = 0.218f;
    static constexpr float kReloadSeconds = 1.0f;

    // Loaded icons, first fired first.
    std::vector<engine::Ref<engine::GameObject>> freeBullets;
    int lastLevel = 0;
    // Objects shot at already (each at most once while the follower lives).
    std::vector<engine::Ref<engine::GameObject>> shotTargets;

    void SkillChange() override;
    void Update() override;
    SkillType GetSkillType() const override { return SkillType::Bullet; }

    // Puts the icon fired longest ago back at the end of the loaded ones, shown.
    void Reload();

private:
    engine::GameObject* FindTarget() const;
    bool WasShot(const engine::GameObject* go) const;
    void Fire(engine::GameObject* target);

    // Fired icons waiting for their reload, in firing order.
    std::deque<engine::Ref<engine::GameObject>> mReloading;
};

}  // namespace slingball
