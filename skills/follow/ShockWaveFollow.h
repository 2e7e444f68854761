#pragma once

#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// "SkillShockWave": shows itself once the skill is owned. The waves themselves come from the
// ball's wall hits.
class ShockWaveFollow : public SkillFollowBase {
public:
    void SkillChange() override;
    SkillType GetSkillType() const override { return SkillType::ShockWave; }
};

}  // namespace slingball
