#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The ring of shields on the ball (the descendant "shield" of the ball's child "skill", tagged
// "Shield"): its children "shield1" … "shield"+n are shown for the Shield skill's level n (none
// is ever hidden again), and it turns with `followGo`, the shield follower. What it stops is the
// turrets' and enemy bullets' reaction to its tag.
class ShieldObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> followGo;

    void SetFollowObject(engine::GameObject* go);
    // Shows the children for the current level.
    void ApplySkillLevel();

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace slingball
