#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/render/EnumField.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// A viewport that shows part of a larger content rectangle, moved by dragging.
//   movementType  Unrestricted (anywhere), Elastic (pulled beyond the edges, springs back in
//                 about `elasticity` seconds) or Clamped (stops at the edges)
//   inertia       after a release the content glides on, its speed falling by
//                 decelerationRate per second
// The normalised positions say where the view is: 0 shows the content's left (bottom) edge,
// 1 its right (top) edge. Drags move the content only along the enabled axes. onValueChanged
// receives the normalised position whenever the content moved. Runs on unscaled time.
// Copies start without the original's subscribers.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<Vector2> onValueChanged;

    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }

    const Vector2& velocity() const { return mVelocity; }
    void SetVelocity(const Vector2& v) { mVelocity = v; }
    void StopMovement() { mVelocity = {0, 0}; }
    bool IsDragging() const { return mDragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Declare(TypeBuilder<ScrollRect>& t);

private:
    RectTransform* ViewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedPosition(int axis);
    void SetNormalizedPosition(float value, int axis);
    void NotifyIfMoved();

    Rect mViewBounds;
    Rect mContentBounds;
    Vector2 mVelocity{0, 0};
    bool mDragging = false;
    Vector2 mPointerStartLocal{0, 0};
    Vector2 mContentStartPosition{0, 0};
    Vector2 mPrevPosition{0, 0};
    Rect mPrevViewBounds;
    Rect mPrevContentBounds;
};

template <>
struct FieldCodec<ScrollRect::MovementType> : EnumFieldCodec<ScrollRect::MovementType> {
    static constexpr const char* kNames[] = {"Unrestricted", "Elastic", "Clamped"};
};

}  // namespace engine
