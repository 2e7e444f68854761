#pragma once

#include "core/EventDelegates.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class RectTransform;
}

namespace slingball {

// The rocker's drag source: takes the pointer events of its own rectangle and re-raises them
// with that rectangle and the pointer position in the local plane of its parent rectangle.
// While dragged, the rectangle follows the finger, unless it stretches over its parent: such a
// touch area stays where it is, so every later press anywhere on the parent still lands on it.
class UGUIDrag : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
public:
    using RectEvent = ED_2Param<engine::RectTransform*, engine::Vector2>;

    RectEvent Event_PointerDown;
    RectEvent Event_BeginDraging;
    RectEvent Event_Draging;
    RectEvent Event_DragEnd;
    ED_Void Event_Click;
    engine::Vector2 DownPos{0, 0};   // screen position of the press
    engine::Vector2 StartPos{0, 0};  // last converted drag position

    engine::RectTransform* RectSelf() const;
    // True when the rectangle follows the finger: it is not stretched over its parent.
    bool FollowsFinger() const;
    // The screen point in the parent rectangle's local plane (the point itself without one).
    engine::Vector2 ToParentLocal(const engine::Vector2& screenPoint) const;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace slingball
