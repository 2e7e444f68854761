#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Moves its object round an ellipse about `center` (radius.x across, radius.y up) at `speed`
// radians a second, starting at `phase`, and turns it by `spin` degrees a second; game time.
// The EngineShowcase scene uses it to give trails and particles something to follow.
class ShowcaseMover : public Component {
public:
    Vector3 center{0, 0, 0};
    Vector2 radius{1, 1};
    float speed = 1;
    float phase = 0;
    float spin = 0;

    void Update() override;

private:
    float mAngle = 0;
    bool mStarted = false;
};

}  // namespace engine
