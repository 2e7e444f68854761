#pragma once

#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// "SkillShield": the ring of shields. Once owned it shows itself and the children "shield"+1 …
// "shield"+n (it never hides one). The ball's shield object copies this follower's rotation.
class ShieldFollow : public SkillFollowBase {
public:
    void SkillChange() override;
    SkillType GetSkillType() const override { return SkillType::Shield; }
};

}  // namespace slingball
