/*
 * Converts the screen position of a pointer callback into the parent's plane and passes it on
 * through the matching event; the click alone carries nothing. OnBeginDrag must run before OnDrag,
 * because it sets the StartPos from which the first movement is measured. OnDrag then moves the
 * rectangle, if FollowsFinger allows it, before it tells the listeners.
 */
#include "ball/UGUIDrag.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace slingball {

static const engine::ComponentRegistration<UGUIDrag> kUGUIDrag("UGUIDrag");

engine::RectTransform* UGUIDrag::RectSelf() const {
    // Null when the transform is not a RectTransform; the events then carry that null.
    return dynamic_cast<engine::RectTransform*>(transform());
}

bool UGUIDrag::FollowsFinger() const {
    engine::RectTransform* self = RectSelf();
    if (!self) return false;
    const engine::Vector2 spread = self->anchorMax() - self->anchorMin();
    // One unstretched axis is enough: anchors (0,0) to (1,0) spread (1,0) and follow, while (0,0)
    // to (1,1) stay put.
    return spread.x == 0 || spread.y == 0;
}

engine::Vector2 UGUIDrag::ToParentLocal(const engine::Vector2& screenPoint) const {
    auto* parent =
        transform() ? dynamic_cast<engine::RectTransform*>(transform()->parent()) : nullptr;
    engine::Vector2 local = screenPoint;
    if (parent)
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screenPoint,
                                                                         local);
    return local;
}

void UGUIDrag::OnPointerDown(engine::PointerEventData& eventData) {
    DownPos = eventData.position;
    Event_PointerDown.Invoke(RectSelf(), ToParentLocal(eventData.position));
}

void UGUIDrag::OnBeginDrag(engine::PointerEventData& eventData) {
    StartPos = ToParentLocal(eventData.position);
    Event_BeginDraging.Invoke(RectSelf(), StartPos);
}

void UGUIDrag::OnDrag(engine::PointerEventData& eventData) {
    engine::Vector2 pos = ToParentLocal(eventData.position);
    engine::Vector2 delta = pos - StartPos;
    // Keeps delta a step, not a total: x positions 10, 14, 15 move the rectangle by 4, then 1.
    StartPos = pos;
    // A full-screen area that moved with the finger would, after a release near one edge, no
    // longer cover the far side, and a press there would be lost.
    if (engine::RectTransform* self = RectSelf(); self && FollowsFinger())
        self->SetAnchoredPosition(self->anchoredPosition() + delta);
    Event_Draging.Invoke(RectSelf(), pos);
}

void UGUIDrag::OnPointerUp(engine::PointerEventData& eventData) {
    Event_DragEnd.Invoke(RectSelf(), ToParentLocal(eventData.position));
}

void UGUIDrag::OnPointerClick(engine::PointerEventData&) {
    Event_Click.Invoke();
}

}  // namespace slingball
