#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace slingball {

// The explosion of a downed rabbit target while the DieBomb skill is owned (template
// kTemplate, a trigger). It grows to `endScale` (3, 4, 4.5, 5 at levels 1 to 4, else 1) in
// 0.2 s and is gone 0.8 s later. Unlike the other effect objects it hits actively: a target it
// touches is hit as if by the ball, an enemy bullet or a turret it touches is destroyed.
class DieBombObject : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Entities/Prefabs/object/tool/realObject/DieBomb";

    float endScale = 1;
    engine::Ref<engine::SpriteRenderer> sprite;

    static float EndScaleFor(int level);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace slingball
