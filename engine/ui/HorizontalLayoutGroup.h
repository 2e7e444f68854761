#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Space kept free inside a rectangle's edges.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};
// {"left": l, "right": r, "top": t, "bottom": b} (missing edges are 0) or [l, r, t, b].
void from_json(const nlohmann::json& j, RectOffset& offset);
void to_json(nlohmann::json& j, const RectOffset& offset);

// Places the active children of its object in a row, left to right, inside the padding, with
// `spacing` between them. Each child keeps its own size unless childControlWidth/Height give it
// its preferred size (an image's sprite size, a text's width, a nested row's total);
// childForceExpand spreads the free width over the children's cells (and fills the height).
// The row sits in the rectangle as childAlignment says. Children are re-anchored to the upper
// left corner. The UI lays rows out before each event pass and each drawing; SetLayout does it
// at once.
class HorizontalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void SetLayout();

    // The row's minimum, preferred and flexible width, padding included.
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals CalculateWidth() const;
    Totals CalculateHeight() const;

    // Lays the row out, and enlists it with the UI's layout pass while enabled.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
