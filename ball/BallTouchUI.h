#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace slingball {

class BallControl;

// The slow-motion indicator: while the ball's touch is active it sits over the ball and three
// filled rings show the slow-motion time left (outer ring above 5 s, middle from 5 s to 2 s,
// inner over the last 2 s).
class BallTouchUI : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTrans;
    engine::Ref<BallControl> ballControl;
    engine::Ref<engine::GameObject> ballGo;
    engine::Ref<engine::GameObject> circlePointGo;
    engine::Ref<engine::Image> mCircleImage, mCircleImage2, mCircleImage3;
    engine::Ref<engine::GameObject> SlowDownEffectGo;
    engine::Ref<engine::RectTransform> SlowDownEffectRectTrans;
    engine::Ref<engine::Animator> SlowDownEffectAnimator;
    engine::Ref<engine::ParticleSystem> slowparticle;
    bool touchState = false;
    engine::Vector3 tempAnchorPos{0, 0, 0};
    float leftTime = 0;

    // The ball whose touch the indicator follows.
    void SetFollowBall(BallControl* ball);
    // Fill amounts of circle1..3 for `leftTime` seconds of slow motion left (each 0..1).
    static std::array<float, 3> FillAmounts(float leftTime);

    void Awake() override;
    void Update() override;
};

}  // namespace slingball
