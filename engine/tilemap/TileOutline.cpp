/*
 * Turns a set of grid cells into simpler geometry, either closed outlines or a list of rectangles.
 * Both functions first sort the cells by row and drop duplicates, so the order of the input does
 * not affect the result. Outlines come from collecting the cell sides that face empty space and
 * walking them end to end; rectangles come from a single pass over the rows, bottom to top.
 */
#include "engine/tilemap/TileOutline.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace engine {
namespace {

using Key = std::pair<int, int>;  // (y, x): row-major order

std::vector<Vector2Int> SortedUnique(std::vector<Vector2Int> cells) {
    std::sort(cells.begin(), cells.end(),
              [](Vector2Int a, Vector2Int b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // std::unique drops only adjacent equals, so the sort has to come first.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

}  // namespace

std::vector<std::vector<Vector2Int>> TraceCellOutlines(const std::vector<Vector2Int>& input) {
    std::vector<Vector2Int> cells = SortedUnique(input);
    std::set<Key> solid;
    for (Vector2Int c : cells) solid.insert({c.y, c.x});
    auto isSolid = [&](int x, int y) { return solid.count({y, x}) > 0; };

    // Boundary edges with the solid cell on their left.
    struct Edge {
        Vector2Int from, to;
        bool used = false;
    };
    std::vector<Edge> edges;
    // Maps a corner to the indices of the edges that leave it. A corner where two cells touch
    // diagonally has two.
    std::map<Key, std::vector<int>> outgoing;
    auto add = [&](Vector2Int from, Vector2Int to) {
        // The size before the push is the index the new edge will get.
        outgoing[{from.y, from.x}].push_back(static_cast<int>(edges.size()));
        edges.push_back({from, to});
    };
    for (Vector2Int c : cells) {
        int x = c.x, y = c.y;
        // The four sides run counter-clockwise: bottom to the right, right side up, top to the
        // left, left side down. A side shared by two solid cells is skipped, which leaves only the
        // boundary.
        if (!isSolid(x, y - 1)) add({x, y}, {x + 1, y});
        if (!isSolid(x + 1, y)) add({x + 1, y}, {x + 1, y + 1});
        if (!isSolid(x, y + 1)) add({x + 1, y + 1}, {x, y + 1});
        if (!isSolid(x - 1, y)) add({x, y + 1}, {x, y});
    }

    std::vector<std::vector<Vector2Int>> loops;
    for (size_t start = 0; start < edges.size(); ++start) {
        if (edges[start].used) continue;
        std::vector<Vector2Int> loop;
        int cur = static_cast<int>(start);
        while (true) {
            edges[cur].used = true;
            loop.push_back(edges[cur].from);
            Vector2Int dir = edges[cur].to - edges[cur].from;
            // The direction turned by 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
            Vector2Int left(-dir.y, dir.x);
            const auto& candidates = outgoing[{edges[cur].to.y, edges[cur].to.x}];
            // Prefer turning left, then straight on, then right: at a corner shared by two
            // diagonal cells this closes each cell's own outline.
            int next = -1, nextRank = 3;
            for (int e : candidates) {
                // The start edge stays eligible although it is used, because choosing it again is
                // what closes the loop.
                if (edges[e].used && e != static_cast<int>(start)) continue;
                Vector2Int d = edges[e].to - edges[e].from;
                // With cells (0, 0) and (1, 1), the walk up the right side of the first reaches
                // corner (1, 1). Its own top edge heads left and ranks 0, the other cell's bottom
                // edge heads right and ranks 2, so the walk stays on the first cell.
                int rank = d == left ? 0 : d == dir ? 1 : 2;
                if (rank < nextRank) {
                    next = e;
                    nextRank = rank;
                }
            }
            if (next < 0 || next == static_cast<int>(start)) break;
            cur = next;
        }
        // Merge straight runs.
        std::vector<Vector2Int> simple;
        const size_t n = loop.size();
        for (size_t i = 0; i < n; ++i) {
            // Indices wrap round so the first point is tested too, and adding n before subtracting
            // 1 avoids unsigned underflow at i = 0.
            Vector2Int prev = loop[(i + n - 1) % n], p = loop[i], nextP = loop[(i + 1) % n];
            Vector2Int a = p - prev, b = nextP - p;
            // A zero cross product means no turn. For cells (0, 0) and (1, 0) the points (1, 0)
            // and (1, 1) go, leaving four corners.
            if (a.x * b.y - a.y * b.x != 0) simple.push_back(p);
        }
        if (simple.size() >= 3) loops.push_back(std::move(simple));
    }
    return loops;
}

std::vector<CellRect> MergeCellsIntoRects(const std::vector<Vector2Int>& input) {
    std::vector<Vector2Int> cells = SortedUnique(input);
    std::vector<CellRect> rects;
    std::map<std::pair<int, int>, size_t> open;  // (x0, x1) -> rect growing upwards
    size_t i = 0;
    while (i < cells.size()) {
        const int y = cells[i].y;
        std::map<std::pair<int, int>, size_t> nextOpen;
        while (i < cells.size() && cells[i].y == y) {
            int x0 = cells[i].x, x1 = x0 + 1;
            ++i;
            while (i < cells.size() && cells[i].y == y && cells[i].x == x1) {
                ++x1;
                ++i;
            }
            auto it = open.find({x0, x1});
            // `open` may come from a row further down, so the rectangle's top must touch this row.
            // After row 0, a run in row 2 finds 0 + 1 != 2 and starts a new rectangle.
            if (it != open.end() && rects[it->second].min.y + rects[it->second].size.y == y) {
                rects[it->second].size.y += 1;
                nextOpen[{x0, x1}] = it->second;
            } else {
                nextOpen[{x0, x1}] = rects.size();
                rects.push_back({{x0, y}, {x1 - x0, 1}});
            }
        }
        // Only rectangles extended or started in this row can grow further; the rest are finished.
        open = std::move(nextOpen);
    }
    return rects;
}

}  // namespace engine
