#pragma once

#include <map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

// Turns the frame's pointer events into UI events, once per frame in the Input phase (before
// any Update). For each pointer event, in order:
//   down  the top-most raycast-target graphic under the pointer is hit; OnPointerDown goes to
//         the nearest handler of it and its parents, which becomes the pressed object (or the
//         nearest click handler when no one handles down); the nearest drag handler is noted
//   move  once the pointer is dragThreshold screen points away from the press, OnBeginDrag,
//         then OnDrag on every move; a drag taken by another object than the pressed one
//         cancels the press (OnPointerUp, no click)
//   up    OnPointerUp to the pressed object; OnPointerClick only if the nearest click handler
//         under the release point is that same object; OnEndDrag if a drag had begun
// Enter and exit follow the object under the pointer. Hits skip graphics whose canvas groups
// block no raycasts and points outside the masks above them; a graphic counts over its whole
// rectangle (a partly filled image too). Positions are screen points (PointerEventData).
class EventSystem {
public:
    // The event system of the current engine; the UI creates it with the first canvas.
    static EventSystem& Current();

    // How far (screen points) a pressed pointer must move before a drag begins.
    float dragThreshold = 10;

    // Whether the pointer (any pointer for -1) was over a raycast-target graphic at its last
    // known position.
    bool IsPointerOverUI(int pointerId = -1) const;
    // Every graphic under a screen point, top-most first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    // The state of a pointer seen so far, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // Handles pointer events given in output pixels; the UI calls it with the frame's events.
    void Process(const std::vector<PointerEvent>& events);
    // Ends every press and drag without clicks (the pointers' objects hear up and end-drag).
    void CancelAll();

private:
    void ProcessEvent(const PointerEvent& event);
    void Press(PointerEventData& data, GameObject* over);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data, GameObject* over);
    void EnterExit(PointerEventData& data, GameObject* newEnter);
    RaycastResult RaycastFirst(const Vector2& screenPoint) const;

    std::map<int, PointerEventData> mPointers;
    mutable std::vector<RaycastResult> mTopHit;  // RaycastFirst's room, kept
};

}  // namespace engine
