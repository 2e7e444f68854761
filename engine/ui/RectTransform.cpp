/*
 * Keeps two descriptions of a UI object's place in step: the anchored layout and the inherited
 * local position. Layout setters update their values, and ApplyLocalPosition turns these into a
 * local position while ApplyChildren passes size changes down the tree. A local position written
 * from outside arrives in OnTransformChanged, which works back to the anchored position. mApplying
 * keeps the two directions apart, and mLayoutParent with mAppliedLocal remember the last state in
 * which both agreed.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

static const ComponentRegistration<RectTransform> kRectTransform("RectTransform",
                                                                 &RectTransform::Declare);

void RectTransform::Declare(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::mAnchorMin);
    t.Field("anchorMax", &RectTransform::mAnchorMax);
    t.Field("pivot", &RectTransform::mPivot);
    t.Field("anchoredPosition", &RectTransform::mAnchoredPosition);
    t.Field("sizeDelta", &RectTransform::mSizeDelta);
    t.Field("offsetMin", &RectTransform::mOffsetMinField);
    t.Field("offsetMax", &RectTransform::mOffsetMaxField);
}

bool FieldCodec<RectTransform::OffsetField>::Read(RectTransform::OffsetField& field,
                                                  const nlohmann::json& j, FieldReadContext& ctx,
                                                  std::string& error) {
    Vector2 value{0, 0};
    if (!ReadFloats(j, &value.x, 2, 2, error)) return false;
    GameObject* node = ctx.Node();
    bool isMax = field.isMax;
    // Captures the node rather than a transform, so the transform is looked up when the step runs;
    // a node without a RectTransform yields an error text then.
    ctx.Defer([node, value, isMax]() -> std::string {
        auto* rt = node ? dynamic_cast<RectTransform*>(node->transform()) : nullptr;
        if (!rt) return "offsets need a RectTransform";
        if (isMax)
            rt->SetOffsetMax(value);
        else
            rt->SetOffsetMin(value);
        return "";
    });
    return true;
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {mAnchoredPosition.x, mAnchoredPosition.y, localPosition().z};
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    if (v == mAnchorMin) return;
    mAnchorMin = v;
    RefreshLayout();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    if (v == mAnchorMax) return;
    mAnchorMax = v;
    RefreshLayout();
}

void RectTransform::SetPivot(const Vector2& v) {
    if (v == mPivot) return;
    mPivot = v;
    RefreshLayout();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // Children need no refresh: their layout depends on this rectangle's size and pivot, which a
    // move leaves alone.
    mAnchoredPosition = v;
    ApplyLocalPosition();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    mAnchoredPosition = {v.x, v.y};
    Vector3 local = localPosition();
    if (local.z != v.z) {
        local.z = v.z;
        // Without the flag, OnTransformChanged would take the old x and y for an outside move and
        // overwrite the anchored position stored above.
        mApplying = true;
        SetLocalPosition(local);
        mApplying = false;
    }
    ApplyLocalPosition();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    if (v == mSizeDelta) return;
    mSizeDelta = v;
    // The reference point and the pivot's offset do not involve sizeDelta, so the own local
    // position stays valid and just the children are affected.
    ApplyChildren();
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    // Example on one axis with pivot 0.5, anchored position 0 and size delta 100: moving offsetMin
    // from -50 to -30 gives shift 20, size delta 80 and position 10. offsetMax is still 10 + 40 =
    // 50.
    Vector2 shift = v - offsetMin();
    mSizeDelta -= shift;
    mAnchoredPosition += shift * (Vector2(1) - mPivot);
    RefreshLayout();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 shift = v - offsetMax();
    mSizeDelta += shift;
    mAnchoredPosition += shift * mPivot;
    RefreshLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 delta = mSizeDelta;
    // With a parent 400 wide and anchors at 0.25 and 0.75, the anchors span 200, so a size of 300
    // needs a delta of 100.
    delta[i] = size - parentRect().size()[i] * (mAnchorMax[i] - mAnchorMin[i]);
    SetSizeDelta(delta);
}

Rect RectTransform::parentRect() const {
    // rect() asks for parentRect() in turn, so the size is worked out up the chain on each call
    // and nothing is cached.
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    Vector2 size = parentRect().size() * (mAnchorMax - mAnchorMin) + mSizeDelta;
    return {-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    glm::mat4 m = localToWorldMatrix();
    for (Vector3& c : corners) c = Vector3(m * glm::vec4(c, 1));
    return corners;
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 anchor = mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot;
    return parent.min() + parent.size() * anchor;
}

uint64_t RectTransform::ParentId() const {
    Transform* p = parent();
    return p ? p->GetInstanceID() : 0;
}

void RectTransform::ApplyLocalPosition() {
    Vector2 xy = AnchorReference(parentRect()) + mAnchoredPosition;
    Vector3 local(xy.x, xy.y, localPosition().z);
    // Recorded before the early return below, so that OnTransformChanged compares with current
    // values even when no write is needed.
    mLayoutParent = ParentId();
    mAppliedLocal = local;
    if (local == localPosition()) return;
    mApplying = true;
    SetLocalPosition(local);
    mApplying = false;
}

void RectTransform::ApplyChildren() {
    if (!gameObject()) return;
    // Each child's RefreshLayout continues downwards. A child with another kind of transform ends
    // the walk on its branch, as rectangles under it see an empty parent rectangle anyway.
    for (const auto& child : gameObject()->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) rt->RefreshLayout();
}

void RectTransform::RefreshLayout() {
    ApplyLocalPosition();
    ApplyChildren();
}

void RectTransform::OnEnable() {
    RefreshLayout();
}

void RectTransform::OnTransformChanged() {
    if (mApplying || !gameObject()) return;
    uint64_t parentId = ParentId();
    bool parentChanged = parentId != mLayoutParent;
    // A local position equal to mAppliedLocal has not been changed since the layout last set it,
    // so the new parent is the sole difference.
    if (parentChanged && localPosition() == mAppliedLocal) {
        // Moved under another parent with its local placement kept: the anchored layout stays
        // and the local position follows the new parent's rectangle.
        RefreshLayout();
        return;
    }
    // The local position was set directly; the anchored position follows it.
    Vector3 local = localPosition();
    // The reverse of ApplyLocalPosition: with the reference point at 50 and a local x of 80, the
    // anchored x becomes 30.
    mAnchoredPosition = Vector2(local.x, local.y) - AnchorReference(parentRect());
    mLayoutParent = parentId;
    mAppliedLocal = local;
    // A new parent can have another size, and with stretched anchors that changes this rectangle
    // and so its children's layout.
    if (parentChanged) ApplyChildren();
}

}  // namespace engine
