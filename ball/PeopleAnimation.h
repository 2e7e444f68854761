#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace slingball {

class BallControl;

// On a character skin: plays the ball's look events on the skin's animator. On creation it
// subscribes to the events of `ball`; each handler acts only while this component is active and
// enabled:
//   RollingEvent → trigger "Touch"          JumpEvent → trigger "Jump", bool "Success" = false
//   DanceEvent   → bool "Success" = true    DieEvent(b) → bool "Die" = b
//   IceEvent     → bool "Ice" = true        IdleEvent → bool "Ice" = false
// Every frame the float "Speed" = the ball's speed / 5.
class PeopleAnimation : public engine::Component {
public:
    engine::Ref<BallControl> ball;

    void Awake() override;
    void Update() override;

private:
    // The animator on this object, when this component may act.
    engine::Animator* ActiveAnimator() const;
};

}  // namespace slingball
