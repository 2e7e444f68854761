/*
 * Moves a content rectangle within a view by dragging, inertia, elastic return or a normalized
 * position. UpdateBounds measures both rectangles in the view's local space, and CalculateOffset
 * uses these bounds to tell how far content must move to cover the view again, so bounds have to
 * be fresh before it is called. The drag handlers place the content relative to where the drag
 * began. LateUpdate moves it while no drag is active, measures its speed during one, and ends with
 * NotifyIfMoved, which raises onValueChanged if anything differs from the last recorded state.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SmoothDamp.h"

namespace engine {

static const ComponentRegistration<ScrollRect> kScrollRect("ScrollRect", &ScrollRect::Declare);

void ScrollRect::Declare(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {
// How far a drag beyond the edge moves the content: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize without reaching it: for a view of 100, going 100 too far gives about 35
    // and 1000 about 85. The sign of the input is kept.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}
}  // namespace

// Copies the settings only. Velocity, drag state and recorded bounds are left to their own
// initialisers, so a copy does not continue the original's movement.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate) {}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view) return;
    mViewBounds = view->rect();
    if (!c) {
        mContentBounds = {};
        return;
    }
    // The infinities make the first corner replace all four values. Going through world corners
    // includes rotation and scale, so the result is the box around the content as the view sees
    // it.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3& corner : c->GetWorldCorners()) {
        Vector3 p = view->InverseTransformPoint(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Vector2 size(x1 - x0, y1 - y0);
    Vector2 center((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    Vector2 excess = mViewBounds.size() - size;
    for (int axis = 0; axis < 2; ++axis)
        if (excess[axis] > 0) {
            // Example on the vertical axis: view 100, content 40, pivot 1. The excess is 60, the
            // centre moves down by 30 and the size becomes 100, so the top edge stays and the box
            // grows downwards.
            center[axis] -= excess[axis] * (c->pivot()[axis] - 0.5f);
            size[axis] = mViewBounds.size()[axis];
        }
    mContentBounds = Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
}

// Returns the correction to add to a planned move `delta`. With the view at 0 to 100 and content
// at -10 to 190, a move of 30 would put the content at 20 to 220 and leave a gap of 20, so the
// offset is -20. UpdateBounds makes content at least as large as the view, so one end at most
// needs correcting.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0, 0);
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = mContentBounds.min(), max = mContentBounds.max();
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        float lo = min[axis] + delta[axis], hi = max[axis] + delta[axis];
        float minOffset = mViewBounds.min()[axis] - lo;
        float maxOffset = mViewBounds.max()[axis] - hi;
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A locked axis keeps its current value, whatever the caller worked out for it.
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    if (position != c->anchoredPosition()) {
        c->SetAnchoredPosition(position);
        // Later steps in the same frame, such as NotifyIfMoved, compare these bounds.
        UpdateBounds();
    }
}

float ScrollRect::NormalizedPosition(int axis) {
    UpdateBounds();
    float contentSize = mContentBounds.size()[axis], viewSize = mViewBounds.size()[axis];
    float hidden = contentSize - viewSize;
    // With nothing to scroll the division below would be by about zero, so the answer is just one
    // end or the other.
    if (hidden <= 0.001f)
        return mViewBounds.min()[axis] > mContentBounds.min()[axis] + 0.001f ? 1.f : 0.f;
    // Content 300 long in a view of 100 hides 200; if it starts 50 before the view, the position
    // is 50 / 200 = 0.25.
    return (mViewBounds.min()[axis] - mContentBounds.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float hidden = mContentBounds.size()[axis] - mViewBounds.size()[axis];
    // Solves NormalizedPosition for the content's minimum edge. The value is not limited to 0..1,
    // so one outside that range places content beyond the edge.
    float wantedMin = mViewBounds.min()[axis] - value * hidden;
    float shift = wantedMin - mContentBounds.min()[axis];
    if (std::abs(shift) <= 0.01f) return;
    Vector2 position = c->anchoredPosition();
    position[axis] += shift;
    c->SetAnchoredPosition(position);
    // Otherwise inertia would carry the content on from the position just set.
    mVelocity[axis] = 0;
    UpdateBounds();
}

float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedPosition(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 0);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedPosition(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    mVelocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (eventData.button != PointerButton::Left || !content || !view) return;
    UpdateBounds();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local))
        return;
    mPointerStartLocal = local;
    mContentStartPosition = content->anchoredPosition();
    // Set last, because OnDrag computes from the two start values above.
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = ViewRect();
    if (!mDragging || eventData.button != PointerButton::Left || !content || !view) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than added up per event, so corrections at the
    // edge do not accumulate and the content returns with the pointer.
    Vector2 position = mContentStartPosition + (local - mPointerStartLocal);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    // Brings the content fully back to the edge. Elastic movement then lets part of the excess out
    // again: 100 too far in a view of 100 ends up about 35 beyond the edge.
    position += offset;
    if (movementType == MovementType::Elastic)
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0)
                position[axis] -= RubberDelta(offset[axis], mViewBounds.size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // The velocity is kept, so LateUpdate can let the content coast from here.
    mDragging = false;
}

void ScrollRect::OnEnable() {
    UpdateBounds();
    // Taking the current state as the previous one keeps the first LateUpdate from reporting a
    // change that did not happen.
    if (RectTransform* c = content.Get()) mPrevPosition = c->anchoredPosition();
    mPrevViewBounds = mViewBounds;
    mPrevContentBounds = mContentBounds;
}

void ScrollRect::OnDisable() {
    mDragging = false;
    mVelocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    // A zero time step would divide by zero in the speed measurement; changes are still reported
    // below.
    if (dt > 0) {
        if (!mDragging && (offset != Vector2(0, 0) || mVelocity != Vector2(0, 0))) {
            Vector2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    // The speed is carried from frame to frame in mVelocity, so the return starts
                    // with the speed the content already had. Below 1 unit per second it is cut to
                    // zero.
                    float speed = mVelocity[axis];
                    position[axis] = SmoothDamp(c->anchoredPosition()[axis],
                                                c->anchoredPosition()[axis] + offset[axis], speed,
                                                elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    mVelocity[axis] = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the slowdown independent of the frame rate: a
                    // rate of 0.25 leaves half the speed after half a second, in one step or in
                    // many.
                    mVelocity[axis] *= std::pow(decelerationRate, dt);
                    if (std::abs(mVelocity[axis]) < 1) mVelocity[axis] = 0;
                    position[axis] += mVelocity[axis] * dt;
                } else {
                    mVelocity[axis] = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                UpdateBounds();
                // Corrects the planned position before it is applied, so clamped content does not
                // show a gap for a frame.
                position += CalculateOffset(position - c->anchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (mDragging && inertia) {
            Vector2 newVelocity = (c->anchoredPosition() - mPrevPosition) / dt;
            // Blends towards the measured speed, which evens out jerky input: a step of 0.02 s
            // closes 20% of the difference. The limit of 1 stops frames longer than 0.1 s from
            // overshooting.
            mVelocity += (newVelocity - mVelocity) * std::min(dt * 10, 1.f);
        }
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.Get();
    if (!c) return;
    if (mViewBounds == mPrevViewBounds && mContentBounds == mPrevContentBounds &&
        c->anchoredPosition() == mPrevPosition)
        return;
    // Stored before the listeners run, so if one of them moves the content, the next LateUpdate
    // sees a difference and reports that move too.
    mPrevPosition = c->anchoredPosition();
    mPrevViewBounds = mViewBounds;
    mPrevContentBounds = mContentBounds;
    onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
