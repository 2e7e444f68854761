/*
 * Feeds a character's animator from the ball. Awake hooks one-off changes to the ball's events,
 * while Update polls the body's velocity for the continuous "Speed" value. The animator is looked
 * up again at each use, so neither path holds a pointer to it.
 */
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

// The ball must be set before this runs: without one nothing is subscribed, and no later step
// tries again.
void PeopleAnimation::Awake() {
    BallControl* target = ball.Get();
    if (!target) return;
    // Bound to this component: the ball may outlive it.
    auto when = [this](auto act) {
        // The variadic arguments let one wrapper serve both the events without a value and
        // DieEvent, which passes a bool.
        return [this, act](auto... args) {
            if (engine::Animator* animator = ActiveAnimator()) act(*animator, args...);
        };
    };
    target->RollingEvent.AddFor(*this, when([](engine::Animator& a) { a.SetTrigger("Touch"); }));
    // Clearing "Success" here undoes what DanceEvent set.
    target->JumpEvent.AddFor(*this, when([](engine::Animator& a) {
        a.SetTrigger("Jump");
        a.SetBool("Success", false);
    }));
    target->DanceEvent.AddFor(*this, when([](engine::Animator& a) { a.SetBool("Success", true); }));
    target->DieEvent.AddFor(*this,
                            when([](engine::Animator& a, bool die) { a.SetBool("Die", die); }));
    target->IceEvent.AddFor(*this, when([](engine::Animator& a) { a.SetBool("Ice", true); }));
    target->IdleEvent.AddFor(*this, when([](engine::Animator& a) { a.SetBool("Ice", false); }));
}

void PeopleAnimation::Update() {
    BallControl* target = ball.Get();
    engine::Rigidbody2D* body = target ? target->ballRigid.Get() : nullptr;
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!body || !animator) return;
    // A ball moving at 10 units per second gives a "Speed" of 2.
    animator->SetFloat("Speed", glm::length(body->velocity()) / 5.f);
}

}  // namespace slingball
