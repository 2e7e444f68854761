#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

class SkillFollowBase;

// The follower container "GameScene/SkillBallFollow": rides on the ball (its position, and
// twice the scale of the ball's "ballSprite"), and passes the aim's start and end and every
// skill change on to the followers below it, in their order under the container.
class SkillFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> followGo;      // the ball followed
    engine::Ref<engine::GameObject> ballSpriteGo;  // its "ballSprite", whose scale sizes us
    // Every follower below the container, inactive ones included, found on creation.
    std::vector<engine::Ref<SkillFollowBase>> skillFollowBaseArray;

    // Follows `go` (the ball) from now on; its "ballSprite" (the first below it) gives the size.
    void SetFollowObject(engine::GameObject* go);
    // Every follower's Touch / UnTouch in order, then SkillManager.OnSkillTouch(true / false).
    void Touch();
    void UnTouch();
    // Every follower's SkillChange in order.
    void SkillChange();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace slingball
