#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace slingball {

// A shock wave (template kTemplate, a trigger tagged "ShockWave"), left at a wall hit of the
// ball. It stays where it was spawned, grows to `endScale` (2, 3, 3.5, 4 at skill levels 1 to
// 4, else 1) in 0.2 s and is gone 0.8 s later. The hit objects react to its tag.
class ShockWaveObject : public engine::Component {
public:
    static constexpr std::string_view kTemplate =
        "Entities/Prefabs/object/tool/realObject/shockWave";

    float endScale = 1;
    engine::Ref<engine::SpriteRenderer> sprite;

    static float EndScaleFor(int level);

    void Awake() override;
    void Start() override;
};

}  // namespace slingball
