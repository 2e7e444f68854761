#pragma once

#include <string>
#include <vector>

#include "ball/BallControlBase.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace slingball::test {

// A ball that records what level objects tell it.
class RecordingBall : public BallControlBase {
public:
    int cancelTouches = 0;
    int ices = 0;
    int deaths = 0;
    int drownings = 0;
    std::vector<std::pair<engine::Transform*, engine::Transform*>> transports;

    void CancelTouch() override { ++cancelTouches; }
    void TouchCannon(Cannon*) override {}
    void Transport(engine::Transform* from, engine::Transform* to) override {
        transports.emplace_back(from, to);
    }
    void PrepareIce() override { ++ices; }
    void CheckDie() override { ++deaths; }
    void DropInWater() override { ++drownings; }
};

// An animator on `go` with an idle default state and `state`, a clip of `length` seconds that
// calls `endEvent` (if any) at its end.
engine::Animator* AddAnimator(engine::GameObject* go, const std::string& state, float length = 0.5f,
                              const std::string& endEvent = "");

}  // namespace slingball::test
