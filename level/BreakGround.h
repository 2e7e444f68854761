#pragma once

#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace slingball {

// Breakable ground: a bridge over water on the layer "BreakGround". The ball's first touch
// (outside a pause) starts "BreakGround@On"; the animation's end calls PlayAni, which destroys
// the ground. Until then the water beneath stays covered.
class BreakGround : public ItemBase {
public:
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::BoxCollider2D> collider2d;
    bool isEnable = true;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Animation event at the end of "BreakGround@On".
    void PlayAni();
};

}  // namespace slingball
