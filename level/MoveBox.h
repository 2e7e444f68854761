#pragma once

#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class BoxCollider2D;
}

namespace slingball {

// A physics box the ball can push (body and collider come from its template). Pushed into
// water it sinks: its collider goes off, it shrinks to nothing over 0.5 s of game time, then
// it is destroyed.
class MoveBox : public ItemBase {
public:
    static constexpr float kSinkTime = 0.5f;

    engine::Ref<engine::BoxCollider2D> boxCollider2D;

    void Awake() override;
    void DropInWater() override;

private:
    bool mSinking = false;
};

}  // namespace slingball
