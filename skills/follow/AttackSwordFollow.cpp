/*
 * Shows the sword variant of the current level and spins it a little each frame. SkillChange
 * settles what is visible, Update does the turning.
 */
#include "skills/follow/AttackSwordFollow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace slingball {

static const engine::ComponentRegistration<AttackSwordFollow> kAttackSwordFollow(
    "AttackSwordFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });

void AttackSwordFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    ShowSelf(skillLevel > 0);
    ShowOnlyNumbered("level", skillLevel, 4);
}

void AttackSwordFollow::Update() {
    if (skillLevel <= 0) return;
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02 s
    // turns -3.6 degrees.
    const float turn = kDegreesPerSecond * engine::Time::deltaTime();
    transform()->SetRotation(engine::QuaternionFromZ(turn) * transform()->rotation());
}

}  // namespace slingball
