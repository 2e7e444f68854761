#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace slingball {

// Motion steps that the player's ball and its shadow twins share.
namespace BallMotion {

constexpr float kCannonHoldTime = 0.5f;
constexpr float kCannonShotSpeed = 30;
constexpr float kCannonShotBoost = 1.5f;  // the shot leaves at 45 units per second
constexpr float kClearTrailDelay = 0.02f;

// One frame of the kept speed: a moving body sets the direction and the speed and turns the
// ball's local y axis along the motion; then a speed above `normalSpeed` is capped at
// `maxSpeed` and decays by `normalSpeed` a second, one below it is raised to it. Returns the
// body's speed.
float KeepSpeed(engine::Transform& ball, const engine::Rigidbody2D* body,
                engine::Vector2& currentDirection, float& currentSpeed, float normalSpeed,
                float maxSpeed);
// The squash and stretch of a rolling ball moving at `speed`.
engine::Vector3 Squash(float speed, float normalSpeed);
// Holds the ball at the cannon, still, pointed along the cannon's up axis; returns that axis.
engine::Vector2 EnterCannon(engine::Transform& ball, engine::Rigidbody2D* body,
                            const engine::Transform& cannon);
// A teleporter: the old trail stays at the entry and fades there while a fresh copy rides on
// (`trail` becomes the copy); the body moves to the exit keeping its velocity.
void Teleport(engine::Transform& ball, engine::Rigidbody2D* body,
              engine::Ref<engine::TrailRenderer>& trail, engine::Transform* fromTrans,
              engine::Transform* toTrans);

}  // namespace BallMotion

}  // namespace slingball
