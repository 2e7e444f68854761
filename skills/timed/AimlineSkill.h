#pragma once

#include "skills/timed/SkillBase.h"

namespace slingball {

// Sets the aim line's reflections and length for its level; its exit restores the defaults.
class AimlineSkill : public SkillBase {
public:
    static constexpr float defaultAimLineMaxLength = 5;
    static constexpr float defaultAimReflectTime = 2;

    void SkillChange(int skillLevel) override;
    void OnExit() override;
};

}  // namespace slingball
