#pragma once

#include "skills/timed/SkillBase.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The shock-wave skill's timed member, and the spawning of a wave, which needs no instance.
class ShockWaveSkill : public SkillBase {
public:
    // One shock wave at `parent`'s position (the ball at a wall hit), placed under `parent`'s
    // own parent so that it stays there while the ball flies on. Every call makes a new wave.
    // Returns the wave, or nullptr when its template is missing.
    static engine::GameObject* GenerateNewWave(engine::GameObject* parent);
};

}  // namespace slingball
