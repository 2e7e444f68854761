/*
 * Turns presses and drags on the mask into rocker events. InitUI connects the mask's drag
 * component to the three OnRocker methods, which move the background and the circle and raise
 * OnMoveStart, OnMoveInfo and OnMoveEnd in that order. `canTouch` follows whether the panel is
 * enabled, while `isTouch` marks a press in progress, without which drags and releases are
 * ignored.
 */
#include "ball/HandlePanel.h"

#include "ball/UGUIDrag.h"
#include "ball/UGUITools.h"
#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

namespace slingball {

static const engine::ComponentRegistration<HandlePanel> kHandlePanel("HandlePanel", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Field("minStartDragOffset", &HandlePanel::minStartDragOffset);
    t.Field("haveMaxDistance", &HandlePanel::haveMaxDistance);
    t.Field("maxDistance", &HandlePanel::maxDistance);
});

namespace {

engine::RectTransform* FindRect(engine::GameObject* root, std::string_view name) {
    engine::GameObject* go = TolvikUtils::FindObjectByNameInAllChildren(root, name);
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

void SetPos(const engine::Ref<engine::RectTransform>& rect, engine::Vector2 pos) {
    if (engine::RectTransform* r = rect.Get()) r->SetAnchoredPosition(pos);
}

engine::Vector2 PosOf(const engine::Ref<engine::RectTransform>& rect) {
    engine::RectTransform* r = rect.Get();
    return r ? r->anchoredPosition() : engine::Vector2{0, 0};
}

// (3, 4) with a limit of 2.5 becomes (1.5, 2): same direction, shorter length. The `len > 0` test
// keeps a zero vector out of the division.
engine::Vector2 ClampLength(engine::Vector2 v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

}  // namespace

void HandlePanel::SuperOnAwake() {
    InitUI();
}

void HandlePanel::InitUI() {
    Rect_BG_Rocker = engine::Ref<engine::RectTransform>(FindRect(gameObject(), "bg"));
    Rect_Mask = engine::Ref<engine::RectTransform>(FindRect(gameObject(), "mask"));
    Rect_Circle = engine::Ref<engine::RectTransform>(FindRect(gameObject(), "circle"));
    UGUIDrag* drag = Rect_Mask ? Rect_Mask->gameObject()->GetComponent<UGUIDrag>() : nullptr;
    // The `mDrag` test keeps a second InitUI from subscribing again, which would handle every
    // event twice.
    if (drag && !mDrag) {
        mDrag = engine::Ref<UGUIDrag>(drag);
        drag->Event_PointerDown.AddFor(*this, [this](engine::RectTransform* r, engine::Vector2 p) {
            OnRockerPointerDown(r, p);
        });
        drag->Event_Draging.AddFor(
            *this, [this](engine::RectTransform* r, engine::Vector2 p) { OnRockerDraging(r, p); });
        drag->Event_DragEnd.AddFor(
            *this, [this](engine::RectTransform* r, engine::Vector2 p) { OnRockerDragEnd(r, p); });
    }
    IsInvertAim = engine::PlayerPrefs::GetInt(std::string(IS_AIM_ON_KEY), 0) == 1;
    // This is the home position that GoHome restores, so it has to be read before a press moves
    // the background.
    savePos = PosOf(Rect_BG_Rocker);
}

void HandlePanel::OnEnable() {
    canTouch = true;
}

// Clearing `isTouch` drops the current touch without an OnMoveEnd; after enabling, a new press is
// needed before drags count.
void HandlePanel::OnDisable() {
    canTouch = false;
    isTouch = false;
}

void HandlePanel::OnRockerPointerDown(engine::RectTransform*, engine::Vector2 pos) {
    if (!canTouch) return;
    SetPos(Rect_BG_Rocker, pos);
    MoveMask(pos);
    SetPos(Rect_Circle, pos);
    // Pressed before the listeners hear of it, so that a listener's CancelTouch (a ball that may
    // not be steered) holds and the release raises no OnMoveEnd.
    isTouch = true;
    OnMoveStart.Invoke();
}

void HandlePanel::OnRockerDraging(engine::RectTransform*, engine::Vector2 pos) {
    if (!canTouch || !isTouch) return;
    engine::Vector2 base = PosOf(Rect_BG_Rocker);
    // The threshold only delays the mask's move to the finger. The aim below is computed and sent
    // for shorter drags as well.
    if (!isDraging && glm::distance(base, pos) >= minStartDragOffset) {
        MoveMask(pos);
        SetPos(Rect_Circle, pos);
        isDraging = true;
    }

    float theta = UGUITools::GetAngleMin(engine::Vector3(base + engine::Vector2(0, 1), 0),
                                         engine::Vector3(base, 0), engine::Vector3(pos, 0));
    euler_y = theta;
    // Inverted aim points the opposite way: an angle of 30° becomes 210°.
    po.z = theta + (IsInvertAim ? 180.0f : 0.0f);
    ToQuaternion = engine::QuaternionFromEuler(po);

    SetPos(Rect_Circle, pos);
    engine::Vector2 knob = pos;
    // With the base at (0, 0), the finger at (0, 150) and a limit of 100, `haveMaxDistance` drags
    // the base along to (0, 50); otherwise the base stays and the circle stops at (0, 100). Both
    // shifts run along the line from base to finger, so the angle found above still holds.
    if (glm::distance(base, pos) > maxDistance) {
        if (haveMaxDistance) {
            base = pos - ClampLength(pos - base, maxDistance);
            SetPos(Rect_BG_Rocker, base);
        } else {
            knob = base + ClampLength(pos - base, maxDistance);
            SetPos(Rect_Circle, knob);
        }
    }
    // The ratio runs from 0 at the base to 1 at the limit, and a limit of 0 gives 0 instead of a
    // division by zero.
    float ratio = maxDistance > 0 ? glm::distance(base, knob) / maxDistance : 0.0f;
    // Invoked last, so if a listener cancels the touch, nothing here moves the pieces away from
    // home again.
    OnMoveInfo.Invoke(ToQuaternion, ratio);
}

void HandlePanel::OnRockerDragEnd(engine::RectTransform*, engine::Vector2) {
    if (!canTouch || !isTouch) return;
    // The state is cleared before the listeners run, so they already find the rocker released.
    isTouch = false;
    isDraging = false;
    OnMoveEnd.Invoke();
    GoHome();
}

// Ends the touch silently: OnMoveEnd is not raised, and the rest of the drag is ignored until the
// next press.
void HandlePanel::CancelTouch() {
    isDraging = false;
    isTouch = false;
    GoHome();
}

void HandlePanel::MoveMask(engine::Vector2 pos) {
    UGUIDrag* drag = mDrag.Get();
    if (!drag || drag->FollowsFinger()) SetPos(Rect_Mask, pos);
}

// Only the circle and the background return; the mask stays where it was last put.
void HandlePanel::GoHome() {
    SetPos(Rect_Circle, savePos);
    SetPos(Rect_BG_Rocker, savePos);
}

}  // namespace slingball
