#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "level/ItemBase.h"
#include "skills/SkillType.h"

namespace engine {
class Animator;
class BoxCollider2D;
}  // namespace engine

namespace slingball {

// The skill box in a level's optional side area, opened by the ball, missiles, player bullets
// and shock waves (sharing the 0.5 s opening cooldown "SkillBoxHit" with the coin boxes). On
// opening, the HUD's skill box icon jumps from here to its corner and the box goes; the scene
// offers the skill choice when the sub level finishes with that icon showing. While the ball
// flies out of a cannon it is a trigger.
class SkillBox : public ItemBase {
public:
    SkillType skillType = SkillType::None;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::BoxCollider2D> boxCollider2d;

    void Awake() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnBallCannonStart() override;
    void OnBallCannonEnd() override;
    void Hit();

    // Shows the skill's icon on the descendant "skill" (icons exist for ShockWave, Aimline,
    // Shield, Bullet, TimeSlow and Missile; other types leave it as it is) and keeps the type.
    void SetSkillType(SkillType type);
    // One level of skillType for the run.
    void AddSkill();

    // The icon path for a skill type, "" when it has none.
    static std::string_view IconPath(SkillType type);

private:
    void Touch(engine::GameObject* other);
};

}  // namespace slingball
