#include "ball/PeopleAnimation.h"

#include <glm/geometric.hpp>

#include "ball/BallControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace slingball {

static const engine::ComponentRegistration<PeopleAnimation> kPeopleAnimation(
    "PeopleAnimation", [](auto& t) { t.Field("ball", &PeopleAnimation::ball); });

engine::Animator* PeopleAnimation::ActiveAnimator() const {
    return isActiveAndEnabled() ? GetComponent<engine::Animator>() : nullptr;
}

void PeopleAnimation::Awake() {
    Unsubscribe();
    BallControl* target = ball.Get();
    if (!target) return;
    // The handlers hold a handle to this component, not a pointer: the ball may outlive it.
    engine::Ref<PeopleAnimation> self(this);
    auto when = [self](auto act) {
        return [self, act](auto... args) {
            if (PeopleAnimation* me = self.Get())
                if (engine::Animator* animator = me->ActiveAnimator()) act(*animator, args...);
        };
    };
    Subscription& s = *mSubscription;
    s.ball = ball;
    s.rolling = target->RollingEvent.Add(when([](engine::Animator& a) { a.SetTrigger("Touch"); }));
    s.jump = target->JumpEvent.Add(when([](engine::Animator& a) {
        a.SetTrigger("Jump");
        a.SetBool("Success", false);
    }));
    s.dance = target->DanceEvent.Add(when([](engine::Animator& a) { a.SetBool("Success", true); }));
    s.die =
        target->DieEvent.Add(when([](engine::Animator& a, bool die) { a.SetBool("Die", die); }));
    s.ice = target->IceEvent.Add(when([](engine::Animator& a) { a.SetBool("Ice", true); }));
    s.idle = target->IdleEvent.Add(when([](engine::Animator& a) { a.SetBool("Ice", false); }));
}

void PeopleAnimation::Update() {
    BallControl* target = ball.Get();
    engine::Rigidbody2D* body = target ? target->ballRigid.Get() : nullptr;
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!body || !animator) return;
    animator->SetFloat("Speed", glm::length(body->velocity()) / 5.f);
}

void PeopleAnimation::OnDestroy() {
    Unsubscribe();
}

void PeopleAnimation::Unsubscribe() {
    Subscription& s = *mSubscription;
    if (BallControl* target = s.ball.Get()) {
        target->RollingEvent.Remove(s.rolling);
        target->JumpEvent.Remove(s.jump);
        target->DanceEvent.Remove(s.dance);
        target->DieEvent.Remove(s.die);
        target->IceEvent.Remove(s.ice);
        target->IdleEvent.Remove(s.idle);
    }
    s = Subscription{};
}

}  // namespace slingball
