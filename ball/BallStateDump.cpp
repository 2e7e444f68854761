/*
 * Builds a JSON picture of the ball by reading live objects and changing none. Section finds the
 * level by name, takes the ball inside it and hands it to ToJson, which adds the aim dots and the
 * shadow twins. Missing objects become null, zero or empty values, so the snapshot can be taken
 * without a level.
 */
#include "ball/BallStateDump.h"

#include "ball/BallControl.h"
#include "ball/ShadowBallControl.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace slingball {

namespace {

nlohmann::json Pair(float x, float y) {
    return nlohmann::json::array({x, y});
}

// The check covers the parents too, so a dot under a hidden parent is left out. Skipped dots leave
// no gap, so an index in the output need not match the index in the ball's list.
void AddIfShown(nlohmann::json& dots, const engine::SpriteRenderer* dot) {
    if (!dot || !dot->gameObject()->activeInHierarchy()) return;
    engine::Vector3 p = dot->transform()->position();
    dots.push_back(Pair(p.x, p.y));
}

// The level on screen, in the game scene or the sandbox.
engine::GameObject* LevelInPlay() {
    return engine::GameObject::Find("currentLevel");
}

// The shadow twins under the level's "shadowParentGo", in child order.
nlohmann::json ShadowBalls() {
    nlohmann::json list = nlohmann::json::array();
    engine::GameObject* level = LevelInPlay();
    engine::GameObject* parent = TolvikUtils::FindObjectByName(level, "shadowParentGo");
    if (!parent) return list;
    for (const auto& child : parent->children()) {
        const auto* shadow = child->GetComponent<ShadowBallControl>();
        // A child already marked destroyed can still be listed under its parent, so it is passed
        // over here.
        if (!shadow || child->IsDestroyed()) continue;
        engine::Vector3 p = child->transform()->position();
        list.push_back(
            {{"name", child->name()}, {"position", Pair(p.x, p.y)}, {"alive", !shadow->isDie}});
    }
    return list;
}

}  // namespace

nlohmann::json BallStateDump::Section() {
    engine::GameObject* level = LevelInPlay();
    const BallControl* ball = level ? level->GetComponentInChildren<BallControl>() : nullptr;
    return ball ? ToJson(*ball) : nlohmann::json(nullptr);
}

// The twins come from the level found by name, not from `ball`, so they describe the level in play
// whichever ball is passed.
nlohmann::json BallStateDump::ToJson(const BallControl& ball) {
    engine::Vector3 position = ball.transform()->position();
    const engine::Rigidbody2D* body = ball.ballRigid.Get();
    engine::Vector2 velocity = body ? body->velocity() : engine::Vector2{0, 0};
    nlohmann::json dots = nlohmann::json::array();
    for (const auto& dot : ball.mAimLineDotList) AddIfShown(dots, dot.Get());
    // The last dot is kept apart from the list and goes in after it, so when shown it is the final
    // entry.
    AddIfShown(dots, ball.mLastAimLineDotGo.Get());
    // Each inner pair starts with a string, which makes the JSON library build an object here and
    // not an array.
    return {
        {"position", Pair(position.x, position.y)},
        {"velocity", Pair(velocity.x, velocity.y)},
        {"currentSpeed", ball.currentSpeed},
        {"normalSpeed", ball.normalSpeed},
        {"currentDirection", Pair(ball.currentDirection.x, ball.currentDirection.y)},
        {"isShootingOut", ball.isShootingOut},
        {"isTouch", ball.isTouch},
        {"isDie", ball.isDie},
        {"isInvincible", ball.isInvincible},
        {"isIce", ball.isIce},
        {"isInCannon", ball.isInCannon},
        {"aimLineDots", dots},
        {"SkinName", ball.SkinName},
        {"trail", ball.Trail ? ball.Trail->gameObject()->name() : std::string()},
        {"shadowBalls", ShadowBalls()},
    };
}

}  // namespace slingball
