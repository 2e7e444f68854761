/*
 * Carries the followers along with the ball and relays aim and skill events to them. Awake
 * collects the followers, subscribes to skill changes and offers the container to the state dump;
 * OnDestroy withdraws it there. Update copies the ball's position and size each frame once
 * SetFollowObject has supplied a ball.
 */
#include "skills/follow/SkillFollow.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "skills/SkillManager.h"
#include "skills/follow/FollowerStateDump.h"
#include "skills/follow/SkillFollowBase.h"

namespace slingball {

static const engine::ComponentRegistration<SkillFollow> kSkillFollow("SkillFollow", [](auto& t) {
    t.Method("Touch", &SkillFollow::Touch);
    t.Method("UnTouch", &SkillFollow::UnTouch);
});

void SkillFollow::Awake() {
    skillFollowBaseArray.clear();
    for (SkillFollowBase* follower : gameObject()->GetComponentsInChildren<SkillFollowBase>(true))
        skillFollowBaseArray.emplace_back(follower);
    if (SkillManager* skills = SkillManager::Instance())
        skills->OnSkillChange.AddFor(*this, [this] { SkillChange(); });
    // The subscription covers only later changes, so the state at creation is passed on by hand.
    // The follower list must be filled before this.
    SkillChange();
    FollowerStateDump::Show(*this);
}

void SkillFollow::OnDestroy() {
    FollowerStateDump::Hide(*this);
}

void SkillFollow::SetFollowObject(engine::GameObject* go) {
    followGo = go;
    ballSpriteGo = TolvikUtils::FindObjectByNameInAllChildren(go, "ballSprite");
}

void SkillFollow::Touch() {
    for (const auto& follower : skillFollowBaseArray)
        if (SkillFollowBase* f = follower.Get()) f->Touch();
    // Raised after the loop, so listeners run when the followers have already handled the start of
    // the aim.
    if (SkillManager* skills = SkillManager::Instance()) skills->OnSkillTouch.Invoke(true);
}

void SkillFollow::UnTouch() {
    for (const auto& follower : skillFollowBaseArray)
        if (SkillFollowBase* f = follower.Get()) f->UnTouch();
    if (SkillManager* skills = SkillManager::Instance()) skills->OnSkillTouch.Invoke(false);
}

void SkillFollow::SkillChange() {
    for (const auto& follower : skillFollowBaseArray)
        if (SkillFollowBase* f = follower.Get()) f->SkillChange();
}

void SkillFollow::Update() {
    engine::GameObject* ball = followGo.Get();
    // Without a ball the container keeps its last position and scale.
    if (!ball) return;
    transform()->SetPosition(ball->transform()->position());
    // A sprite scale of 0.5 gives the container a scale of 1.
    if (engine::GameObject* sprite = ballSpriteGo.Get())
        transform()->SetLocalScale(2.0f * sprite->transform()->localScale());
}

}  // namespace slingball
