#pragma once

#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// "SkillAttackSword": the sword spinning around the ball, shown exactly while the level is
// above 0, half a turn a second of game time clockwise. Of its children "level1" … "level4"
// only the level's is shown; its blades' colliders and tag make the hits.
class AttackSwordFollow : public SkillFollowBase {
public:
    static constexpr float kDegreesPerSecond = -180.0f;

    void SkillChange() override;
    void Update() override;
    SkillType GetSkillType() const override { return SkillType::AttackSword; }
};

}  // namespace slingball
