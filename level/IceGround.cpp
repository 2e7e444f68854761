/*
 * Passes ball contacts on to the ball's own freezing code: both contact kinds meet in Touch, which
 * keeps no state and ignores everything not tagged "Ball".
 */
#include "level/IceGround.h"

#include "ball/BallControlBase.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace slingball {

void IceGround::OnTriggerEnter2D(engine::Collider2D& other) {
    Touch(other.gameObject());
}

void IceGround::OnCollisionEnter2D(engine::Collision2D& collision) {
    Touch(collision.gameObject());
}

void IceGround::Touch(engine::GameObject* other) {
    if (!other || !other->CompareTag("Ball")) return;
    // The control is also looked for on parents, so the tagged collider may sit on a child object.
    if (BallControlBase* ball = other->GetComponentInParent<BallControlBase>()) ball->PrepareIce();
}

static const engine::ComponentRegistration<IceGround> kIceGround("IceGround", [](auto&) {});

}  // namespace slingball
