#pragma once

#include "core/EventDelegates.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class RectTransform;
}

namespace slingball {

class UGUIDrag;

// The touch rocker under "Canvas": a press anywhere on its drag surface "mask" places the
// rocker there, drags turn it into an aim rotation, the release ends the touch. The ball (and
// its shadow twins) listen to the three events.
//
// A drag surface stretched over the panel (the shipped full-screen one) never moves, so a press
// anywhere on the panel steers whatever the presses before it did.
//
// Positions are in the panel's local plane (the parent of "bg", "mask" and "circle", whose
// anchors are expected at the panel's centre, so an anchored position is a local position).
//
// A panel of the panel framework: its creation step (SuperOnAwake) is InitUI.
class HandlePanel : public EffectWidget {
public:
    static constexpr std::string_view IS_AIM_ON_KEY = "is_aim_on";

    // Each drag step: aim rotation and drag ratio 0..1.
    ED_2Param<engine::Quaternion, float> OnMoveInfo;
    ED_Void OnMoveEnd;
    ED_Void OnMoveStart;
    engine::Ref<engine::RectTransform> Rect_BG_Rocker;  // child "bg": the aim origin
    engine::Ref<engine::RectTransform> Rect_Mask;       // child "mask": the drag surface
    engine::Ref<engine::RectTransform> Rect_Circle;     // child "circle": the knob
    engine::Quaternion ToQuaternion{1, 0, 0, 0};
    bool canTouch = false;
    bool isTouch = false;
    float minStartDragOffset = 2;
    bool haveMaxDistance = true;
    // Aim opposite to the drag, for every rocker; read from "is_aim_on" when a panel is made.
    static inline bool IsInvertAim = true;
    float maxDistance = 150;
    engine::Vector2 savePos{0, 0};
    float euler_y = 0;
    engine::Vector3 po{0, 0, 0};
    bool isDraging = false;

    // Finds the parts, subscribes to the drag source and reads the inverted-aim setting.
    void InitUI();
    // Ends the press without raising OnMoveEnd; the rocker goes home.
    void CancelTouch();

    void OnRockerPointerDown(engine::RectTransform* rect, engine::Vector2 pos);
    void OnRockerDraging(engine::RectTransform* rect, engine::Vector2 pos);
    void OnRockerDragEnd(engine::RectTransform* rect, engine::Vector2 pos);

    void SuperOnAwake() override;
    void SuperOnStart() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void GoHome();
    // Puts the drag surface under the finger, unless it covers the whole panel.
    void MoveMask(engine::Vector2 pos);
    engine::Ref<UGUIDrag> mDrag;  // the rocker whose drag events this panel follows
};

}  // namespace slingball
