#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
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

// ---- Rules the player's ball and its twins share
// ------------------------------------------------- `Ball` has the state fields of both
// (isInCannon, isTouchThorn, isDie, isInvincible, isStartCountInvincible, leftInvincibleTime,
// maxInvincibleTime, isFinishBomb, ballRigid, animator, DanceEvent).

// Whether the level still takes aims: its targets are not all down and it has not finished.
bool LevelTakesTouches();

// A ball may be aimed unless it is in a cannon, on a thorn or dead, or the level takes no aims.
template <class Ball>
bool CanTouch(const Ball& ball) {
    return !(ball.isInCannon || ball.isTouchThorn || ball.isDie) && LevelTakesTouches();
}

// Invincible for maxInvincibleTime, counted down only once the count has started (the next
// launch starts it).
template <class Ball>
void BeginInvincible(Ball& ball) {
    ball.isInvincible = true;
    ball.isStartCountInvincible = false;
    ball.leftInvincibleTime = ball.maxInvincibleTime;
}
template <class Ball>
void CountDownInvincible(Ball& ball, float deltaTime) {
    if (!ball.isInvincible || !ball.isStartCountInvincible) return;
    ball.leftInvincibleTime -= deltaTime;
    if (ball.leftInvincibleTime <= 0) {
        ball.isInvincible = false;
        ball.isStartCountInvincible = false;
    }
}

// Whether the finishing pose is due: every target down while the level has not finished.
bool FinishPoseDue();
// Stops the body out of the simulation; plays "ball@Success" and returns true when a ball
// struck the last target's hit.
bool StopForFinish(engine::Rigidbody2D* body, engine::Animator* animator);

// Once, when due: the ball stops where it is and comes back to its natural scale; when a ball
// struck the last hit it dances (`dance` first, then DanceEvent). Returns whether it was taken now.
template <class Ball, class Dance>
bool TakeFinishPose(Ball& ball, Dance&& dance) {
    if (ball.isFinishBomb || !FinishPoseDue()) return false;
    ball.isFinishBomb = true;
    if (StopForFinish(ball.ballRigid.Get(), ball.animator.Get())) {
        dance();
        ball.DanceEvent.Invoke();
    }
    ball.transform()->SetLocalScale({1, 1, 1});
    return true;
}

}  // namespace BallMotion

}  // namespace slingball
