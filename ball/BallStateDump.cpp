#include "ball/BallStateDump.h"

#include "ball/BallControl.h"
#include "ball/ShadowBallControl.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace slingball {

namespace {

// The ball the section reports; a section can only be replaced or removed whole.
engine::Ref<BallControl>& Shown() {
    static engine::Ref<BallControl> shown;
    return shown;
}

nlohmann::json Pair(float x, float y) {
    return nlohmann::json::array({x, y});
}

void AddIfShown(nlohmann::json& dots, const engine::SpriteRenderer* dot) {
    if (!dot || !dot->gameObject()->activeInHierarchy()) return;
    engine::Vector3 p = dot->transform()->position();
    dots.push_back(Pair(p.x, p.y));
}

// The shadow twins under the level's "shadowParentGo", in child order.
nlohmann::json ShadowBalls() {
    nlohmann::json list = nlohmann::json::array();
    engine::GameObject* level =
        TolvikUtils::FindObject(engine::GameObject::Find("Game"), "currentLevel");
    engine::GameObject* parent = TolvikUtils::FindObjectByName(level, "shadowParentGo");
    if (!parent) return list;
    for (const auto& child : parent->children()) {
        const auto* shadow = child->GetComponent<ShadowBallControl>();
        if (!shadow || child->IsDestroyed()) continue;
        engine::Vector3 p = child->transform()->position();
        list.push_back(
            {{"name", child->name()}, {"position", Pair(p.x, p.y)}, {"alive", !shadow->isDie}});
    }
    return list;
}

}  // namespace

void BallStateDump::Show(BallControl& ball) {
    Shown() = &ball;
    engine::StateDump::AddSection(kSection, []() -> nlohmann::json {
        const BallControl* current = Shown().Get();
        return current ? ToJson(*current) : nlohmann::json(nullptr);
    });
}

void BallStateDump::Hide() {
    Shown().Reset();
    engine::StateDump::RemoveSection(kSection);
}

nlohmann::json BallStateDump::ToJson(const BallControl& ball) {
    engine::Vector3 position = ball.transform()->position();
    const engine::Rigidbody2D* body = ball.ballRigid.Get();
    engine::Vector2 velocity = body ? body->velocity() : engine::Vector2{0, 0};
    nlohmann::json dots = nlohmann::json::array();
    for (const auto& dot : ball.mAimLineDotList) AddIfShown(dots, dot.Get());
    AddIfShown(dots, ball.mLastAimLineDotGo.Get());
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
