/*
 * Passes a ball or missile from one teleporter to its partner and makes both ends animate. The
 * trigger handler filters the contact, debounces it, moves the object and then raises
 * OnDeliverTrans with its group id. Teleporters subscribe to that event in Awake, and TransAni
 * lets through only the matching group, so neither end calls the other's animation directly.
 */
#include "level/Delivery.h"

#include <string>

#include "ball/BallControlBase.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameManager.h"

namespace slingball {

void Delivery::Awake() {
    ItemBase::Awake();
    if (!mAnimator) mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (GameManager* gm = GameManager::Instance())
        gm->OnDeliverTrans.AddFor(*this, [this](int groupId) { TransAni(groupId); });
}

void Delivery::OnTriggerEnter2D(engine::Collider2D& other) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->mIsPause) return;
    engine::GameObject* go = other.gameObject();
    Delivery* exit = deliveryTo.Get();
    if (!go || !exit) return;
    const bool ball = go->CompareTag("Ball");
    if (!ball && !go->CompareTag("Missile")) return;
    // Per collider and pair (the separator keeps ids 1 + 23 apart from 12 + 3).
    const std::string key = std::to_string(other.GetInstanceID()) + ":" + std::to_string(GroupId);
    // The partner shares this GroupId, so its own trigger builds the same key for this collider:
    // collider 70 in group 2 gives "70:2" at both ends. That is what refuses the arrival contact
    // at the exit.
    if (!TolvikUtils::CanClick(key, kPassDebounce)) return;
    if (ball) {
        BallControlBase* control = go->GetComponentInParent<BallControlBase>();
        if (!control) return;
        control->Transport(transform(), exit->transform());
    } else {
        engine::Rigidbody2D* body = other.attachedRigidbody();
        if (!body) return;
        const engine::Vector3 to = exit->transform()->position();
        body->SetPosition({to.x, to.y});
        PlaySound("Trans");
    }
    // Reached only after a move; the early returns above leave both ends still.
    if (gm) gm->OnDeliverTrans(GroupId);
}

void Delivery::TransAni(int groupId) {
    if (groupId != GroupId) return;
    engine::Animator* a = mAnimator.Get();
    if (a && a->isActiveAndEnabled()) a->Play("Delivery@Action");
}

static const engine::ComponentRegistration<Delivery> kDelivery("Delivery", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("deliveryTo", &Delivery::deliveryTo);
    t.Field("GroupId", &Delivery::GroupId);
    t.Field("mAnimator", &Delivery::mAnimator);
    t.Method("TransAni", &Delivery::TransAni);
});

}  // namespace slingball
