#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace slingball {

class BallControl;
class ShadowBallControl;

// Sits on the ball's collider object and hands its contacts to the ball: trigger begin and end,
// and collision begin. `shadowballControl` is the shadow twin's side (set on its template).
class BallCollision : public engine::Component {
public:
    engine::Ref<BallControl> ballControl;
    engine::Ref<ShadowBallControl> shadowballControl;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
};

}  // namespace slingball
