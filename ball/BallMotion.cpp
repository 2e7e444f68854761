/*
 * Stateless steps that place, turn and scale a ball. Direction, speed and trail belong to the
 * caller and pass in and out by reference. KeepSpeed only reads the body, so a corrected speed has
 * no effect on the motion until the caller applies it.
 */
#include "ball/BallMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"

namespace slingball::BallMotion {

float KeepSpeed(engine::Transform& ball, const engine::Rigidbody2D* body,
                engine::Vector2& currentDirection, float& currentSpeed, float normalSpeed,
                float maxSpeed) {
    engine::Vector2 v = body ? body->velocity() : engine::Vector2{0, 0};
    float speed = glm::length(v);
    // A body nearly at rest has no usable heading, so the last direction and speed stay in place.
    if (speed > 1e-5f) {
        currentDirection = v / speed;
        currentSpeed = speed;
        // 90° plus the velocity's heading: the local y axis lies along the motion.
        float heading = std::atan2(v.y, v.x) * engine::kRad2Deg;
        ball.SetRotation(engine::QuaternionFromZ(heading + 90.0f));
    }
    // With a normal speed of 10 and a maximum of 30, a body at 45 gives 30, then 29.8 after a 0.02
    // s frame.
    if (currentSpeed > normalSpeed) {
        currentSpeed = std::min(currentSpeed, maxSpeed);
        currentSpeed -= normalSpeed * engine::Time::deltaTime();
    } else if (currentSpeed > 0 && currentSpeed < normalSpeed) {
        currentSpeed = normalSpeed;
    }
    return speed;
}

engine::Vector3 Squash(float speed, float normalSpeed) {
    float t = normalSpeed > 0 ? std::clamp(speed / normalSpeed, 0.0f, 1.0f) : 0.0f;
    // Half the normal speed gives t = 0.5 and the scale (0.75, 1.05, 1); from the normal speed
    // upwards it stays (0.5, 1.1, 1).
    return {1 - 0.5f * t, 1 + 0.1f * t, 1};
}

engine::Vector2 EnterCannon(engine::Transform& ball, engine::Rigidbody2D* body,
                            const engine::Transform& cannon) {
    const engine::Vector3 at = cannon.position();
    ball.SetPosition({at.x, at.y, ball.position().z});
    // An unturned cannon (z = 0) gives g = -270°, whose cosine and sine are (0, 1), straight up.
    const float g = engine::EulerFromQuaternion(cannon.rotation()).z - 270.0f;
    if (body) {
        body->SetSimulated(false);
        body->SetPosition({at.x, at.y});
        body->SetVelocity({0, 0});
    }
    // g - 270 is the same turn as g + 90, so the ball is posed as KeepSpeed poses it when it flies
    // along g.
    ball.SetRotation(engine::QuaternionFromZ(g - 270.0f));
    if (body) body->SetSimulated(true);
    return {std::cos(g * engine::kDeg2Rad), std::sin(g * engine::kDeg2Rad)};
}

void Teleport(engine::Transform& ball, engine::Rigidbody2D* body,
              engine::Ref<engine::TrailRenderer>& trail, engine::Transform* fromTrans,
              engine::Transform* toTrans) {
    if (engine::TrailRenderer* old = trail.Get()) {
        engine::GameObject* oldGo = old->gameObject();
        engine::GameObject* copy = engine::Instantiate(*oldGo, &ball, false);
        copy->SetName("Trail");
        if (fromTrans) oldGo->transform()->SetPosition(fromTrans->position());
        oldGo->transform()->SetParent(ball.parent(), true);
        old->emitting = false;
        // The old trail gets its own `time` to fade before its object goes, and it has left the
        // ball by then, so it does not travel along.
        engine::Destroy(oldGo, old->time);
        trail = copy->GetComponent<engine::TrailRenderer>();
    }
    if (body && toTrans) {
        const engine::Vector3 exit = toTrans->position();
        body->SetPosition({exit.x, exit.y});
    }
}

}  // namespace slingball::BallMotion
