#pragma once

#include "skills/timed/SkillBase.h"

namespace slingball {

// The missile skill's timed member: only the base's behaviour (the follower fires the missiles).
class MissileSkill : public SkillBase {};

}  // namespace slingball
