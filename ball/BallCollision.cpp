/*
 * Passes the physics callbacks of the collider object on to the ball and its shadow twin, each
 * through a reference that may be empty. Begin events go to both, the ball first; the end of a
 * trigger goes to the ball alone.
 */
#include "ball/BallCollision.h"

#include "ball/BallControl.h"
#include "ball/ShadowBallControl.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace slingball {

static const engine::ComponentRegistration<BallCollision> kBallCollision(
    "BallCollision", [](auto& t) {
        // Assets set these references by the names given here.
        t.Field("ballControl", &BallCollision::ballControl);
        t.Field("shadowballControl", &BallCollision::shadowballControl);
    });

void BallCollision::OnTriggerEnter2D(engine::Collider2D& other) {
    if (BallControl* ball = ballControl.Get()) ball->HandleTriggerEnter(other);
    if (ShadowBallControl* shadow = shadowballControl.Get()) shadow->HandleTriggerEnter(other);
}

void BallCollision::OnTriggerExit2D(engine::Collider2D& other) {
    if (BallControl* ball = ballControl.Get()) ball->HandleTriggerExit(other);
}

void BallCollision::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (BallControl* ball = ballControl.Get()) ball->HandleCollisionEnter(collision);
    if (ShadowBallControl* shadow = shadowballControl.Get())
        shadow->HandleCollisionEnter(collision);
}

}  // namespace slingball
