#include "level/BreakGround.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"

namespace slingball {

void BreakGround::Awake() {
    ItemBase::Awake();
    if (!mAnimator) mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!collider2d)
        collider2d = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
}

void BreakGround::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (!go || !go->CompareTag("Ball") || GamePaused() || !isEnable) return;
    isEnable = false;
    if (engine::Animator* a = mAnimator.Get()) a->Play("BreakGround@On");
}

void BreakGround::PlayAni() {
    DestroySelf();
}

static const engine::ComponentRegistration<BreakGround> kBreakGround("BreakGround", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("mAnimator", &BreakGround::mAnimator);
    t.Field("collider2d", &BreakGround::collider2d);
    t.Field("isEnable", &BreakGround::isEnable);
    t.Method("PlayAni", &BreakGround::PlayAni);
});

}  // namespace slingball
