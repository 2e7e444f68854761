/*
 * Lets a box sink once when the water reports it, using a scale tween that ends in its
 * destruction.
 */
#include "level/MoveBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/TweenShortcuts.h"

namespace slingball {

void MoveBox::Awake() {
    ItemBase::Awake();
    if (!boxCollider2D)
        boxCollider2D = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
}

void MoveBox::DropInWater() {
    // One sinking at a time: a second report from the water must not restart the shrink.
    if (mSinking || !gameObject() || gameObject()->IsDestroyed()) return;
    // Never reset, since the sinking ends with the box destroyed.
    mSinking = true;
    // The collider goes off before the shrink starts, so the box neither blocks nor pushes
    // anything while it is still visible.
    if (engine::BoxCollider2D* c = boxCollider2D.Get()) c->SetEnabled(false);
    engine::DOScale(transform(), 0.f, kSinkTime)
        .OnComplete(engine::WhileAlive(this, [](MoveBox& box) { box.DestroySelf(); }))
        .SetTarget(gameObject());
}

static const engine::ComponentRegistration<MoveBox> kMoveBox("MoveBox", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("boxCollider2D", &MoveBox::boxCollider2D);
});

}  // namespace slingball
