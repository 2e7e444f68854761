#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

using Vector2Int = glm::ivec2;

// A rectangle of whole cells: `min` is its lowest cell, `size` its width and height in cells.
struct CellRect {
    Vector2Int min{0, 0};
    Vector2Int size{0, 0};
};

// The outline of the union of unit cells (cell (x, y) covers [x, x+1] × [y, y+1]): one closed
// loop of corner points per boundary, counter-clockwise around solid ground (so holes run
// clockwise), with straight runs merged into single edges. Where two cells touch only at a
// corner the loops are kept apart. Duplicate cells are ignored; the result is deterministic.
std::vector<std::vector<Vector2Int>> TraceCellOutlines(const std::vector<Vector2Int>& cells);

// Covers the cells with rectangles: runs along each row, stacked upwards while the run above
// has the same extent.
std::vector<CellRect> MergeCellsIntoRects(const std::vector<Vector2Int>& cells);

}  // namespace engine
