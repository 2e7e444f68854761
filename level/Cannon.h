#pragma once

#include <string_view>

#include "level/ItemBase.h"

namespace slingball {

// The ball cannon: catches the ball that enters its trigger and hands it to the ball
// (BallControlBase::TouchCannon), which holds it and fires it along the cannon's up axis. Any
// entering object plays "cannon@shot", whose animation events StartShake / EndShake shake the
// normal camera (inherited from ItemBase).
class Cannon : public ItemBase {
public:
    static constexpr std::string_view kShotState = "cannon@shot";

    // Finds the normal camera and its noise component, then the base's creation step.
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace slingball
