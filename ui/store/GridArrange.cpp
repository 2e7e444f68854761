/*
 * Lays out UI children in a centred grid. It first collects the children that count, because the
 * number of rows and the width of the last one depend on the total, and then places them in child
 * order.
 */
#include "ui/store/GridArrange.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace slingball {

void ArrangeInGrid(engine::GameObject* parent, int columns, float cellWidth, float cellHeight) {
    if (!parent || columns <= 0) return;
    // Children destroyed this frame are still there until its end: only the others count.
    std::vector<engine::RectTransform*> cells;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        if (auto* rect = dynamic_cast<engine::RectTransform*>(child->transform());
            rect && !child->IsDestroyed())
            cells.push_back(rect);
    }
    int count = static_cast<int>(cells.size());
    // Rounds up so that a part-filled row counts: 14 cells in 4 columns give 17 / 4 = 4 rows.
    int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        int row = i / columns, column = i % columns;
        int inRow = std::min(columns, count - row * columns);
        // With 14 cells of 235 × 265, the last row holds 14 - 12 = 2 cells at x -117.5 and 117.5,
        // and its y is (1.5 - 3) × 265 = -397.5.
        float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * cellWidth;
        float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * cellHeight;
        cells[static_cast<size_t>(i)]->SetAnchoredPosition({x, y});
    }
}

}  // namespace slingball
