/*
 * Turns the object a little further each frame, in proportion to the speed of `ballRigid`, which
 * it only reads. A missing, unsimulated or motionless body leaves the rotation as it is.
 */
#include "ball/BallRotate.h"

#include <glm/geometric.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace slingball {

static const engine::ComponentRegistration<BallRotate> kBallRotate("BallRotate", [](auto& t) {
    t.Field("ballRigid", &BallRotate::ballRigid);
});

void BallRotate::Update() {
    engine::Rigidbody2D* body = ballRigid.Get();
    if (!body || !body->simulated()) return;
    const engine::Vector2 v = body->velocity();
    const float speed = glm::length(v);
    if (speed == 0) return;
    const engine::Vector2 n = v / speed;
    // The fixed step is 0.02 s × the time scale, so the roll slows with slow motion.
    const float amount = speed * 120.f * engine::Time::fixedDeltaTime();
    engine::Transform* t = transform();
    // Multiplying on the left applies the turn about world axes, whatever way the model already
    // faces. At speed 10 with a fixed step of 0.02 s the amount is 24, so motion to the right
    // turns it by (0, -24, 0).
    t->SetRotation(engine::QuaternionFromEuler(engine::Vector3(n.y, -n.x, 0) * amount) *
                   t->rotation());
}

}  // namespace slingball
