#pragma once

#include <string_view>

#include "ball/BallProtections.h"
#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// A follower shown exactly while its skill has been owned (haveTheSkill).
class OwnedBadgeFollow : public SkillFollowBase {
public:
    void SkillChange() override;
};

// The immunities: available as long as the skill has been owned. A use plays the follower's
// "Hint" and a short slow-motion flash, at most once a second per immunity (named cooldown).
class ImmunityFollow : public OwnedBadgeFollow {
protected:
    // The use behind ImmnueThorn / ImmnueWater; `cooldownKey` names the one-second cooldown.
    void PlaySave(std::string_view cooldownKey);
};

// "SkillImmuneThorn": thorns do not kill the ball.
class ImmuneThornFollow : public ImmunityFollow, public ThornImmunitySource {
public:
    bool CanImmuneThorn() override { return haveTheSkill; }
    void ImmnueThorn() override { PlaySave("ImmnueThorn"); }
    SkillType GetSkillType() const override { return SkillType::ImmuneThorn; }
};

// The ice-coloured badge of the thorn immunity (the same skill, a second picture).
class ImmuneIceFollow : public OwnedBadgeFollow {
public:
    SkillType GetSkillType() const override { return SkillType::ImmuneThorn; }
};

// "SkillFlyInWater": water does not kill the ball.
class FlyInWaterFollow : public ImmunityFollow, public WaterImmunitySource {
public:
    bool CanImmuneWater() override { return haveTheSkill; }
    void ImmnueWater() override { PlaySave("ImmnueWater"); }
    SkillType GetSkillType() const override { return SkillType::FlyInWater; }
};

}  // namespace slingball
