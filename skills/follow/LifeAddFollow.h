#pragma once

#include "ball/BallProtections.h"
#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// "SkillLifeAdd": the extra lives. Always shown. A life is available while the skill has been
// owned and its level is above 0; using one spends one own level (levels from the worn ball or
// trail are never spent, so such an item saves the ball at every death).
class LifeAddFollow : public SkillFollowBase, public ExtraLifeSource {
public:
    void SkillChange() override;
    SkillType GetSkillType() const override { return SkillType::LifeAdd; }

    bool CanLifeAdd() override { return haveTheSkill && skillLevel > 0; }
    // Plays "Hint", spends one own level and flashes a short slow motion.
    void LifeAdd() override;
};

}  // namespace slingball
