#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace slingball {

// The beam of the laser skill (template kTemplate; its child "laser" is the beam, tagged
// "Sword", its child "effect" the spark that runs along it). On creation the beam takes the
// length of the skill's level, 5.5 + 2 × (level − 1), and the spark runs to its end in 0.5 s
// and stops there. The template's own animation removes the beam.
class LaserObject : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Entities/Prefabs/object/tool/realObject/Laser";
    static constexpr float kEffectRunTime = 0.5f;

    // The beam length at a skill level.
    static float LengthFor(int level);

    void Awake() override;
    // Animation event at the end of the beam's clip.
    void DestroySelf();
};

}  // namespace slingball
