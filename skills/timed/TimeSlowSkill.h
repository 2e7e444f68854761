#pragma once

#include "skills/timed/SkillBase.h"

namespace slingball {

// Sets the time scale while aiming for its level; its exit restores the normal one.
class TimeSlowSkill : public SkillBase {
public:
    float NormalTimeScaleRatio = 0.05f;
    float SlowerTimeScaleRatio = 0.025f;

    void SkillChange(int skillLevel) override;
    void OnExit() override;
};

}  // namespace slingball
