#pragma once

#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// "SkillAimline": the longer aim line. Every skill change sets SkillManager's aimReflectTime
// and aimLineMaxLength for the level (2 and 5 at level 0 or above 4; 3/7, 4/9, 5/11, 6/13 for
// levels 1 to 4). Hides itself when an aim starts while owned.
class AimlineFollow : public SkillFollowBase {
public:
    void SkillChange() override;
    void Touch() override;
    SkillType GetSkillType() const override { return SkillType::Aimline; }
};

// "SkillTimeSlow": slower aiming. Every skill change sets SkillManager.CurrentTimeScaleRatio
// (0.05 at level 0 or above 4; 0.025, 0.02, 0.015, 0.01 for levels 1 to 4) and logs it. While
// owned, an aim start restarts "SkillTime@Show" from its first frame and the aim's end plays
// "SkillTime@Out", whose end calls HideEnd.
class TimeSlowFollow : public SkillFollowBase {
public:
    void SkillChange() override;
    void Touch() override;
    void UnTouch() override;
    SkillType GetSkillType() const override { return SkillType::TimeSlow; }

    // Plays the way out.
    void Hide();
    // Hides the follower (the end of "SkillTime@Out").
    void HideEnd();
};

}  // namespace slingball
