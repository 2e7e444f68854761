#pragma once

#include <array>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//   anchorMin/anchorMax  the anchor corners as fractions of the parent rectangle (0..1)
//   pivot                the point of the own rectangle that is placed (fractions of its size)
//   anchoredPosition     the pivot's offset from the anchor reference point (the anchors
//                        interpolated by the pivot), in the parent's units
//   sizeDelta            the size minus the size spanned by the anchors
//   offsetMin/offsetMax  the lower-left / upper-right corners relative to their anchors
// Units are canvas units (reference pixels) with y up. The inherited localPosition is kept in
// step with these values: setting it (tweens, SetParent with worldPositionStays) moves the
// anchored position, and a change of the parent's rectangle moves the children along.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    const Vector2& anchorMin() const { return mAnchorMin; }
    const Vector2& anchorMax() const { return mAnchorMax; }
    const Vector2& pivot() const { return mPivot; }
    const Vector2& anchoredPosition() const { return mAnchoredPosition; }
    const Vector2& sizeDelta() const { return mSizeDelta; }
    Vector3 anchoredPosition3D() const;
    Vector2 offsetMin() const { return mAnchoredPosition - mSizeDelta * mPivot; }
    Vector2 offsetMax() const { return mAnchoredPosition + mSizeDelta * (Vector2(1) - mPivot); }

    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetAnchoredPosition3D(const Vector3& v);
    void SetSizeDelta(const Vector2& v);
    // Move one corner and keep the other where it is (the size and position change).
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Makes the rectangle `size` long along `axis` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space: its pivot is at (0, 0).
    Rect rect() const;
    // The parent's rectangle in the parent's local space; an empty rectangle at the parent's
    // origin when the parent is no RectTransform (or there is none).
    Rect parentRect() const;

    // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Recomputes the local position from the anchored position and the parent's rectangle, and
    // does the same for the RectTransforms below (after the parent's size changed, or after the
    // object was placed under a new parent without notice).
    void RefreshLayout();

    static void Declare(TypeBuilder<RectTransform>& t);

    // Stands for offsetMin / offsetMax in prefab data: applied once every field of the node
    // has been read, so the pivot and anchors given beside them count whatever their order.
    struct OffsetField {
        bool isMax = false;
    };

protected:
    void OnEnable() override;
    void OnTransformChanged() override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    uint64_t ParentId() const;
    void ApplyLocalPosition();
    void ApplyChildren();

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mAnchoredPosition{0, 0};
    Vector2 mSizeDelta{100, 100};
    OffsetField mOffsetMinField{false};
    OffsetField mOffsetMaxField{true};

    bool mApplying = false;          // the local position is being written from the layout
    uint64_t mLayoutParent = 0;      // id of the parent the anchored position was last applied in
    Vector3 mAppliedLocal{0, 0, 0};  // the local position that application produced
};

template <>
struct FieldCodec<RectTransform::OffsetField> {
    static bool Read(RectTransform::OffsetField& field, const nlohmann::json& j,
                     FieldReadContext& ctx, std::string& error);
    static nlohmann::json Write(const RectTransform::OffsetField&) { return nullptr; }
    static void Remap(RectTransform::OffsetField&, const RefRemap&) {}
};

}  // namespace engine
