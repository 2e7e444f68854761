/*
 * Keeps one PointerEventData per pointer id and drives it through press, drag and release, calling
 * handler interfaces through ExecuteEvents. Each event first updates the position and the object
 * under the pointer; the phase then picks Press, Move or Release, and EnterExit keeps the hovered
 * objects in step. Handlers may destroy objects at any call, so objects are held in Ref and read
 * again afterwards.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiRuntime.h"

namespace engine {
namespace {
// Presses of the same object closer than this (unscaled seconds) count as one multi-click.
constexpr float kMultiClickTime = 0.3f;

// Compares squared lengths, which saves a square root. Reaching the threshold is enough: with 10,
// a move of (6, 8) gives 100 >= 100 and starts the drag.
bool ShouldStartDrag(const PointerEventData& data, float threshold) {
    if (!data.useDragThreshold) return true;
    Vector2 d = data.position - data.pressPosition;
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

// The nearest object that `a` and `b` both are or lie below.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    // Null when the two share no ancestor or either is null; EnterExit then walks each chain right
    // up to its top.
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

// The end of a press, after its up (and click): a drag in progress ends, the press is forgotten.
void EndPress(PointerEventData& data) {
    // OnEndDrag goes out before the fields are cleared, so its handlers still see pointerDrag and
    // dragging as they were.
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}
}  // namespace

EventSystem& EventSystem::Current() {
    return UiRuntime::Get().events();
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    UiRuntime* ui = UiRuntime::TryGet();
    if (!ui) return {};
    return ui->Raycast(RectTransformUtility::ScreenPointToPixel(screenPoint));
}

RaycastResult EventSystem::RaycastFirst(const Vector2& screenPoint) const {
    UiRuntime* ui = UiRuntime::TryGet();
    if (!ui) return {};
    ui->Raycast(RectTransformUtility::ScreenPointToPixel(screenPoint), mTopHit, true);
    return mTopHit.empty() ? RaycastResult{} : mTopHit.front();
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    // Casts again at each stored position instead of using the last raycast result, so the answer
    // follows graphics that have moved or gone since the event.
    for (const auto& [id, data] : mPointers) {
        if (pointerId != -1 && id != pointerId) continue;
        if (RaycastFirst(data.position).isValid()) return true;
    }
    return false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    // Entries stay in the map after an up, so a pointer remains known once seen, and std::map
    // keeps its address steady as others are added.
    auto it = mPointers.find(pointerId);
    return it == mPointers.end() ? nullptr : &it->second;
}

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) ProcessEvent(e);
}

void EventSystem::ProcessEvent(const PointerEvent& event) {
    auto [it, fresh] = mPointers.try_emplace(event.pointerId);
    PointerEventData& data = it->second;
    data.pointerId = event.pointerId;
    Vector2 position = RectTransformUtility::PixelToScreenPoint(event.position);
    // The delta needs the old position, so it is taken before that is overwritten. A new pointer
    // or a down gets zero, otherwise a touch landing elsewhere would look like a long move.
    data.delta = fresh || event.phase == PointerPhase::Down ? Vector2(0) : position - data.position;
    data.position = position;
    data.pixelPosition = event.position;
    data.used = false;
    data.pointerCurrentRaycast = RaycastFirst(position);
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

    switch (event.phase) {
        case PointerPhase::Down:
            if (data.pressed) Release(data, over);  // the up of the last press never came
            Press(data, over);
            break;
        case PointerPhase::Move:
            EnterExit(data, over);
            if (data.pressed) Move(data);
            break;
        case PointerPhase::Up:
            // Release does its own EnterExit after the up and click, so only an up without a press
            // needs one here.
            if (data.pressed)
                Release(data, over);
            else
                EnterExit(data, over);
            break;
    }
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
    data.pressed = true;
    data.eligibleForClick = true;
    data.delta = Vector2(0);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Handlers may take objects away; look them up again after each call.
    Ref<GameObject> overRef(over);
    // Enter comes before down, so a handler has heard that the pointer is over it by the time it
    // is pressed.
    EnterExit(data, overRef.Get());

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        overRef.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    Ref<GameObject> pressedRef(pressed);
    if (!pressed) pressedRef = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());
    pressed = pressedRef.Get();

    float now = Time::unscaledTime();
    // The time runs from the previous press, not the first: presses of one object at 1.0, 1.2 and
    // 1.4 seconds count 1, 2, 3, and another at 2.0 starts again at 1.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < kMultiClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.lastPress = pressed;
    data.pointerPress = pressed;
    data.rawPointerPress = overRef;

    // Looked up after the down handlers have run, because they may have destroyed the object; the
    // Ref then gives null.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(overRef.Get());
    data.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
    if (!data.pointerDrag || !data.IsPointerMoving()) return;
    // The move that crosses the threshold sends OnBeginDrag and, further down, OnDrag as well. The
    // dragging flag is still false during OnBeginDrag.
    if (!data.dragging && ShouldStartDrag(data, dragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(
            data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging) return;
    if (data.pointerPress.Get() != data.pointerDrag.Get()) {
        // Another object took the drag (a scroll area around a button): the press ends
        // without a click.
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(),
                                         [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, GameObject* over) {
    // Cleared before any handler runs, so a handler that calls CancelAll does not end this same
    // press a second time.
    data.pressed = false;
    Ref<GameObject> overRef(over);
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Comparing handlers rather than the objects hit lets a press on a button's label and a
    // release on its background still click the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    EndPress(data);
    EnterExit(data, overRef.Get());
}

void EventSystem::CancelAll() {
    for (auto& entry : mPointers) {
        PointerEventData& data = entry.second;
        // Only pressed pointers are touched, and no enter or exit is sent: what is hovered stays
        // so until the next event.
        if (!data.pressed) continue;
        data.pressed = false;
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        EndPress(data);
    }
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* newEnter) {
    std::erase_if(data.hovered, [](const Ref<GameObject>& h) { return !h; });
    // Leaving the UI, or finding the last entered object gone, sends exit to everything still
    // hovered. With that object gone there is no chain to walk up, so the hovered list is the only
    // record.
    if (!newEnter || !data.pointerEnter) {
        // Works on a copy, as a handler that leads back into this method could change the list
        // during the loop.
        auto hovered = data.hovered;
        for (const Ref<GameObject>& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(
                h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter) return;
    Ref<GameObject> target(newEnter);
    // Objects above both the old and the new one hear nothing. Going from a label in button A to
    // button B of the same panel, the label and A get exit, B gets enter, and the panel neither.
    GameObject* common = CommonRoot(data.pointerEnter.Get(), newEnter);
    for (GameObject* t = data.pointerEnter.Get(); t && t != common; t = t->parent()) {
        Ref<GameObject> tRef(t);
        ExecuteEvents::Execute<IPointerExitHandler>(
            t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        // If the handler destroyed this object, its parent can no longer be read, so the walk
        // stops.
        if (!tRef) break;
        std::erase_if(data.hovered, [t](const Ref<GameObject>& h) { return h.Get() == t; });
    }
    // Set before the enter calls, so handlers see the new object. If an exit handler destroyed the
    // target, the Ref is null and the loop below does nothing.
    data.pointerEnter = target;
    for (GameObject* t = target.Get(); t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.emplace_back(t);
    }
}

}  // namespace engine
