#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

// On the ball's sprite: a flat shadow below it. On creation it adds the child "Shadow", which
// shows the same sprite with the material "Entities/Materials/ShadowMat" on the same sorting
// layer at sorting order 1 and local scale 1. After every frame's updates (LateUpdate) the
// shadow is put at this object's position + ShadowOffset (in world units, so it stays below the
// sprite however the sprite turns) with this object's rotation.
class DropShadow : public engine::Component {
public:
    static constexpr const char* kShadowMaterial = "Entities/Materials/ShadowMat";

    engine::Vector2 ShadowOffset{0, -0.2f};

    // The shadow object, or null (no sprite renderer to copy).
    engine::GameObject* shadow() const { return mShadow.Get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> mShadow;
};

}  // namespace slingball
