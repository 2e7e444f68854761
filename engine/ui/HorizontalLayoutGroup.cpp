/*
 * Arranges child rectangles in two passes, first the widths along the row, then each child's
 * height across it. The layout and both total calculations gather the same child list and turn
 * each child into minimum, preferred and flexible sizes. Where the group controls sizes, a nested
 * row is measured through its own totals, so measuring recurses down the tree, while placing moves
 * direct children only.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/assets/JsonValue.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

static const ComponentRegistration<HorizontalLayoutGroup> kHorizontalLayoutGroup(
    "HorizontalLayoutGroup", [](auto& t) {
        t.Field("padding", &HorizontalLayoutGroup::padding);
        t.Field("spacing", &HorizontalLayoutGroup::spacing);
        t.Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
        t.Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth);
        t.Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
        t.Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth);
        t.Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
        t.Field("reverseArrangement", &HorizontalLayoutGroup::reverseArrangement);
    });

void from_json(const nlohmann::json& j, RectOffset& o) {
    if (j.is_array()) {
        if (j.size() != 4)
            throw std::runtime_error("padding needs 4 numbers [left, right, top, bottom]");
        o = {JsonNumberOrThrow<float>(j[0], "left"), JsonNumberOrThrow<float>(j[1], "right"),
             JsonNumberOrThrow<float>(j[2], "top"), JsonNumberOrThrow<float>(j[3], "bottom")};
        return;
    }
    if (!j.is_object())
        throw std::runtime_error("padding must be an object or [left, right, top, bottom]");
    // Reset first, so edges the object leaves out do not keep their former value.
    o = {};
    for (auto [key, side] :
         {std::pair{"left", &o.left}, {"right", &o.right}, {"top", &o.top}, {"bottom", &o.bottom}})
        if (auto it = j.find(key); it != j.end()) *side = JsonNumberOrThrow<float>(*it, key);
}

void to_json(nlohmann::json& j, const RectOffset& o) {
    j = {{"left", o.left}, {"right", o.right}, {"top", o.top}, {"bottom", o.bottom}};
}

namespace {

struct ChildSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// The returned pointers are borrowed and hold only while the children live. Children without a
// RectTransform take no space in the row.
std::vector<RectTransform*> LayoutChildren(const GameObject& go, bool reverse) {
    std::vector<RectTransform*> out;
    for (const auto& child : go.children()) {
        if (child->IsDestroyed() || !child->activeSelf()) continue;
        if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) out.push_back(rt);
    }
    if (reverse) std::reverse(out.begin(), out.end());
    return out;
}

// What a child asks for when the group controls its size along `axis`.
ChildSizes PreferredSizes(const RectTransform& child, int axis) {
    ChildSizes s;
    GameObject* go = child.gameObject();
    if (auto* row = go->GetComponent<HorizontalLayoutGroup>(); row && row->enabled()) {
        HorizontalLayoutGroup::Totals t =
            axis == 0 ? row->CalculateWidth() : row->CalculateHeight();
        s = {t.min, t.preferred, t.flexible};
    }
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) s.preferred = std::max(s.preferred, g->PreferredSize()[axis]);
    // SetLayout interpolates from min up to preferred, so preferred must not be the smaller.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

ChildSizes SizesOf(const RectTransform& child, int axis, bool control, bool forceExpand) {
    ChildSizes s;
    if (control) {
        s = PreferredSizes(child, axis);
    } else {
        // With min equal to preferred, the child is not squeezed when the row is too narrow; the
        // row overflows instead.
        s.min = s.preferred = child.sizeDelta()[axis];
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

// Anchors the child to the upper left corner and places it `pos` from that corner along the
// axis (rightwards for x, downwards for y), `size` long.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    Vector2 sizeDelta = child.sizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);
    Vector2 anchored = child.anchoredPosition();
    // anchoredPosition locates the pivot with y pointing up, hence the negated y. With pos 10,
    // size 40 and pivot.y 0.5 it becomes -10 - 40 * 0.5 = -30.
    anchored[axis] = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1 - child.pivot().y);
    child.SetAnchoredPosition(anchored);
}

}  // namespace

HorizontalLayoutGroup::Totals HorizontalLayoutGroup::CalculateWidth() const {
    Totals t;
    auto children = LayoutChildren(*gameObject(), reverseArrangement);
    t.min = t.preferred = padding.horizontal();
    for (RectTransform* child : children) {
        ChildSizes s = SizesOf(*child, 0, childControlWidth, childForceExpandWidth);
        t.min += s.min + spacing;
        t.preferred += s.preferred + spacing;
        t.flexible += s.flexible;
    }
    // The loop added a gap after each child, one too many; an empty row has none to take back.
    if (!children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

// Children sit side by side, so the tallest decides instead of the sum: heights 30 and 50 with 5
// of padding above and below give 60.
HorizontalLayoutGroup::Totals HorizontalLayoutGroup::CalculateHeight() const {
    Totals t;
    t.min = t.preferred = padding.vertical();
    for (RectTransform* child : LayoutChildren(*gameObject(), reverseArrangement)) {
        ChildSizes s = SizesOf(*child, 1, childControlHeight, childForceExpandHeight);
        t.min = std::max(t.min, s.min + padding.vertical());
        t.preferred = std::max(t.preferred, s.preferred + padding.vertical());
        t.flexible = std::max(t.flexible, s.flexible);
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalLayoutGroup::SetLayout() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Rect r = rt->rect();
    auto children = LayoutChildren(*gameObject(), reverseArrangement);
    if (children.empty()) return;

    auto startOffset = [&](int axis, float requiredWithoutPadding) {
        float required =
            requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
        // A negative surplus, from a child taller than the room, is split by the same fraction, so
        // centred content sticks out on both sides.
        float surplus = r.size()[axis] - required;
        float alignment = axis == 0 ? HorizontalFraction(childAlignment)
                                    : VerticalFractionFromTop(childAlignment);
        return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
    };

    // Along the row.
    Totals width = CalculateWidth();
    float size = r.width;
    float pos = padding.left;
    float flexibleMultiplier = 0;
    float surplus = size - width.preferred;
    if (surplus > 0) {
        // Free width goes either to the position of the whole row or to the flexible cells.
        // Preferred cells of 100 and 50, spacing 10 and 5 of padding per side make 170; in a width
        // of 200 the spare 30 gives two cells with flexible 1 each 15 more.
        if (width.flexible == 0)
            pos = startOffset(0, width.preferred - padding.horizontal());
        else
            flexibleMultiplier = surplus / width.flexible;
    }
    float minMaxLerp = 0;
    // Between minimum and preferred width, each cell shrinks by the same fraction of its own
    // range; equal totals are left out because they would divide by zero.
    if (width.min != width.preferred)
        minMaxLerp = std::clamp((size - width.min) / (width.preferred - width.min), 0.f, 1.f);
    for (RectTransform* child : children) {
        ChildSizes s = SizesOf(*child, 0, childControlWidth, childForceExpandWidth);
        float childSize =
            s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (childControlWidth) {
            SetChildAlongAxis(*child, 0, pos, childSize);
        } else {
            // The child keeps its width and is aligned inside its cell: 40 wide in a cell of 60 at
            // fraction 0.5 moves 10.
            float offsetInCell =
                (childSize - child->sizeDelta().x) * HorizontalFraction(childAlignment);
            SetChildAlongAxis(*child, 0, pos + offsetInCell, child->sizeDelta().x);
        }
        pos += childSize + spacing;
    }

    // Across the row.
    float height = r.height;
    float innerHeight = height - padding.vertical();
    for (RectTransform* child : children) {
        ChildSizes s = SizesOf(*child, 1, childControlHeight, childForceExpandHeight);
        // The inner max keeps the upper bound from falling below s.min, which std::clamp requires.
        // With 80 inside the padding and a preferred height of 50, a fixed child gets 50 and a
        // flexible one 80.
        float required =
            std::clamp(innerHeight, s.min, std::max(s.min, s.flexible > 0 ? height : s.preferred));
        float start = startOffset(1, required);
        if (childControlHeight) {
            SetChildAlongAxis(*child, 1, start, required);
        } else {
            float offsetInCell =
                (required - child->sizeDelta().y) * VerticalFractionFromTop(childAlignment);
            SetChildAlongAxis(*child, 1, start + offsetInCell, child->sizeDelta().y);
        }
    }
}

void HorizontalLayoutGroup::OnEnable() {
    UiRuntime::Get().AddRow(this);
    SetLayout();
}

void HorizontalLayoutGroup::OnDisable() {
    // TryGet may give null, and then there is no list to leave.
    if (UiRuntime* ui = UiRuntime::TryGet()) ui->RemoveRow(this);
}

}  // namespace engine
