#pragma once

#include "engine/core/Object.h"
#include "skills/follow/SkillFollowBase.h"

namespace engine {
class Collider2D;
class Collision2D;
class GameObject;
}  // namespace engine

namespace slingball {

// "SkillAimSheld": while owned it is shown during the aim and turns with it; the blocking
// object is the ball's aim shield, which copies this follower's rotation.
class AimSheldFollow : public SkillFollowBase {
public:
    void Touch() override;
    void UnTouch() override;
    void Update() override;
    SkillType GetSkillType() const override { return SkillType::AimSheld; }
};

// "SkillAimlaser": the laser sight. While owned it is shown during the aim, turning with it,
// with only its child named the level ("1" … "4") shown. Its beam "laser" cuts through n
// targets or turrets per aim: each contact with an object tagged "Target" or "BulletCannon"
// spends one of the budget refilled at every aim start, and the beam goes out when the last
// one is spent. The damage is dealt by the objects hit, which react to the beam's tag.
class AimlaserFollow : public SkillFollowBase {
public:
    // Hits left in this aim.
    int hitBudget = 0;
    engine::Ref<engine::GameObject> laserGo;  // child "laser"

    void SkillChange() override;
    void Touch() override;
    void UnTouch() override;
    SkillType GetSkillType() const override { return SkillType::Aimlaser; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

private:
    void SpendHit(const engine::GameObject* other);
};

}  // namespace slingball
