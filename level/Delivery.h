#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

namespace slingball {

// A teleporter, placed in pairs that point at each other (deliveryTo) and share a GroupId. The
// ball passes through to the partner (BallControlBase::Transport); a missile's body is moved
// there. One collider goes through a pair at most once per 0.2 s of real time, so it does not
// bounce straight back at the exit. Every pass raises GameManager::OnDeliverTrans(GroupId), and
// both teleporters of the group play "Delivery@Action". Ignored during a pause.
class Delivery : public ItemBase {
public:
    static constexpr float kPassDebounce = 0.2f;

    engine::Ref<Delivery> deliveryTo;
    int GroupId = 1;
    engine::Ref<engine::Animator> mAnimator;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Plays the pass animation when `groupId` is this pair's.
    void TransAni(int groupId);
};

}  // namespace slingball
