#pragma once

#include "skills/SkillType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace slingball {

// Small steps the skill effect objects share.
namespace EffectParts {

// The level's root "Game/currentLevel", under which spawned effects live and die with the level;
// nullptr outside a level.
engine::Transform* CurrentLevel();
// The skill's effective level (extras included); 0 without a skill registry.
int SkillLevel(SkillType type);
// Stops the particle system of `owner`'s child "trial" (if any) and moves it to the level, so
// the trail fades out on its own when `owner` goes.
void ReleaseTrail(engine::GameObject* owner);

}  // namespace EffectParts

}  // namespace slingball
