#pragma once

#include "ball/HandlePanel.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "skills/SkillManager.h"

namespace slingball {

// Steering that the player's ball and its shadow twins share: both follow the touch rocker.
// `Ball` has sHandlePanel, isShootingOut, isTouch, currentSpeed, normalSpeed, TouchTime,
// AimToAngle and OnMoveStart, OnMoveInfo, HandleMoveEnd, CheckCanTouch, CancelTouch.
namespace BallSteering {

// The seconds of real time since start, as a touch's time is kept.
inline float RealNow() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

// Finds the rocker ("HandlePanel" under "Canvas") and follows its move start, aim and end for as
// long as `ball` lives.
template <class Ball>
void ListenToRocker(Ball& ball) {
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas"))
        ball.sHandlePanel = TolvikUtils::FindComponent<HandlePanel>(canvas, "HandlePanel");
    HandlePanel* panel = ball.sHandlePanel.Get();
    if (!panel) return;
    panel->OnMoveStart.AddFor(ball, [&ball] { ball.OnMoveStart(); });
    panel->OnMoveInfo.AddFor(
        ball, [&ball](engine::Quaternion aim, float ratio) { ball.OnMoveInfo(aim, ratio); });
    panel->OnMoveEnd.AddFor(ball, [&ball] { ball.HandleMoveEnd(); });
}

// One aim from the rocker: while the ball takes touches, the first aim of a touch starts the
// shot at the normal speed, and every aim turns the ball (and the skills' aim) to `aim`; a ball
// that stops taking touches mid-aim lets go.
template <class Ball>
void FollowAim(Ball& ball, engine::Quaternion aim) {
    if (ball.CheckCanTouch()) {
        if (!ball.isShootingOut) {
            ball.isShootingOut = true;
            ball.currentSpeed = ball.normalSpeed;
            ball.TouchTime = RealNow();
        }
        ball.AimToAngle = aim;
        ball.isTouch = true;
        if (SkillManager* skills = SkillManager::Instance()) skills->AimToAngle = aim;
    } else if (ball.isTouch) {
        ball.CancelTouch();
        ball.HandleMoveEnd();
    }
}

}  // namespace BallSteering
}  // namespace slingball
