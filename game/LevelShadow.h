#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The ground's shadow on a level layout (on the layout root): a drawing-only copy of
// "GroundMap", half a tile lower and behind it, made 0.06 s after the layout was created; the
// skill map gets one too when it is shown. With `isupdate` the shadow follows the rotation of the
// ground's parent every frame (layouts that turn).
class LevelShadow : public engine::Component {
public:
    static constexpr float kDelay = 0.06f;
    static constexpr const char* kMaterial = "Entities/Materials/GroundShadowMat";

    engine::Ref<engine::GameObject> groundMap;  // the layout's "GroundMap"
    engine::Ref<engine::GameObject> shadowMap;  // its copy "ShadowMap"
    bool isupdate = false;

    void Awake() override;
    void LateUpdate() override;

    // Copies "GroundMap" as the layout root's child "ShadowMap", without colliders or body,
    // drawn with the shadow material at sorting order -1, local position (0, -0.5, 0).
    void DelayInit();
    // The same for the skill map (the child "SkillMap" when `map` is none): the copy
    // "SkillMapShadowMap" keeps no working collider, body or children.
    void SetSkillMapShadow(engine::GameObject* map);
};

}  // namespace slingball
