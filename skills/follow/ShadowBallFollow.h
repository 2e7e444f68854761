#pragma once

#include <string_view>

#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// "SkillShadowBall": keeps the shadow balls of the level, "Game/currentLevel/shadowParentGo"'s
// children "shadowball"+1 … +n, each spawned at the mount "ball"+i of this follower.
class ShadowBallFollow : public SkillFollowBase {
public:
    static constexpr std::string_view kShadowBall = "Entities/Prefabs/object/ballShadow";
    static constexpr std::string_view kShadowParent = "shadowParentGo";

    SkillType GetSkillType() const override { return SkillType::ShadowBall; }

    // Brings the shadow balls to the level: the missing ones of 1 … n are spawned (the pass
    // stops at the first that exists already), those above n destroyed; all of them when the
    // skill is not owned. Makes "shadowParentGo" when it is missing.
    void CreateShadowBall();
    // Destroys every shadow ball of the level.
    void DestoryShadowBall();
};

}  // namespace slingball
