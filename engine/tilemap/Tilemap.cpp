/*
 * Stores the tiles of a grid together with the sprite and collider each cell resolved to, and
 * keeps those cached results in step with edits. An edit first refreshes stale results, changes
 * the cells, resolves the affected ones again, raises the version counters and then fires the
 * change event. A field read cannot resolve tiles itself, so it marks the data stale and the next
 * edit or resolved lookup does the work. The remaining methods convert between cells, local space
 * and world space.
 */
#include "engine/tilemap/Tilemap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/assets/JsonValue.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Tilemap names this struct a friend, which is what lets it reach the private members it declares
// as fields.
struct TilemapFields {
    static void Declare(TypeBuilder<Tilemap>& t) {
        t.Field("tiles", &Tilemap::mCells);
        t.Field("cellSize", &Tilemap::mCellSize);
        t.Field("tileAnchor", &Tilemap::mTileAnchor);
        t.Field("color", &Tilemap::mColor);
    }
};

namespace {

const ComponentRegistration<Tilemap> kTilemap("Tilemap",
                                              [](auto& t) { TilemapFields::Declare(t); });

void GrowBounds(BoundsInt& b, Vector3Int cell) {
    // An empty box must restart at the cell. Otherwise a first cell at (5, 5, 0) would stretch the
    // box from the origin.
    if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) {
        b.position = cell;
        b.size = {1, 1, 1};
        return;
    }
    Vector3Int lo = glm::min(b.position, cell);
    // The upper corner is exclusive, hence the + 1. A box of size 1 at the origin that takes in
    // (-2, 3, 0) gets position (-2, 0, 0) and size (3, 4, 1).
    Vector3Int hi = glm::max(b.position + b.size, cell + Vector3Int(1));
    b.position = lo;
    b.size = hi - lo;
}

}  // namespace

// ---- The "tiles" field ----------------------------------------------------------------------

bool FieldCodec<TilemapCells>::Read(TilemapCells& out, const nlohmann::json& j, FieldReadContext&,
                                    std::string& error) {
    if (!j.is_array()) {
        error = "expected a list of {\"tile\": path, \"cells\": [[x, y], ...]}";
        return false;
    }
    // Everything is gathered in a fresh object, so an error part way leaves `out` untouched.
    TilemapCells cells;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& group = j[i];
        std::string where = "entry " + std::to_string(i) + ": ";
        if (!group.is_object() || !group.contains("tile") || !group["tile"].is_string() ||
            !group.contains("cells") || !group["cells"].is_array()) {
            error = where + "expected {\"tile\": path, \"cells\": [[x, y], ...]}";
            return false;
        }
        std::string path = group["tile"].get<std::string>();
        auto tile = Resources::Load<TileBase>(path);
        if (!tile) {
            error = where + "tile '" + path + "' not found";
            return false;
        }
        for (const auto& c : group["cells"]) {
            // z stays 0 when a cell gives only two numbers.
            std::array<int, 3> at{0, 0, 0};
            std::string unfit;
            bool whole = c.is_array() && c.size() >= 2 && c.size() <= 3;
            for (size_t k = 0; whole && k < c.size(); ++k)
                whole = c[k].is_number_integer() && ReadJsonNumber(c[k], at[k], unfit);
            if (!whole) {
                error = where + "a cell must be [x, y] or [x, y, z] in whole numbers";
                if (!unfit.empty()) error += " (" + c.dump() + ": " + unfit + ")";
                return false;
            }
            Vector3Int cell(at[0], at[1], at[2]);
            // If a cell is listed twice, the later entry wins.
            cells.cells[{cell.z, cell.y, cell.x}].tile = tile;
            GrowBounds(cells.bounds, cell);
        }
    }
    // The counters carry on from the old value, 7 becoming 8, so that anyone comparing versions
    // notices the replacement; the fresh object's own counters would start again at 1.
    cells.version = out.version + 1;
    cells.colliderVersion = out.colliderVersion + 1;
    // Resolving needs the Tilemap that tiles look at, which is not available here, so it is left
    // to Refresh.
    cells.stale = true;
    out = std::move(cells);
    return true;
}

nlohmann::json FieldCodec<TilemapCells>::Write(const TilemapCells& cells) {
    nlohmann::json groups = nlohmann::json::array();
    // `byTile` is sorted by pointer, which can differ between runs. This list keeps the order in
    // which tiles are first met, so equal maps are written in the same order.
    std::vector<const TileBase*> order;
    std::map<const TileBase*, nlohmann::json> byTile;
    for (const auto& [key, cell] : cells.cells) {
        const TileBase* t = cell.tile.get();
        if (!byTile.count(t)) {
            order.push_back(t);
            byTile[t] = {{"tile", t->Path().empty() ? t->name() : t->Path()},
                         {"cells", nlohmann::json::array()}};
        }
        nlohmann::json c = {key.x, key.y};
        // Layer 0 is left out: (3, 1, 0) is written as [3, 1] and (3, 1, 2) as [3, 1, 2].
        if (key.z != 0) c.push_back(key.z);
        byTile[t]["cells"].push_back(c);
    }
    for (const TileBase* t : order) groups.push_back(byTile[t]);
    return groups;
}

// ---- Cells ----------------------------------------------------------------------------------

void Tilemap::Refresh() const {
    if (!mCells.stale) return;
    // Cleared before the loop, so a tile that asks the map for a resolved sprite or collider
    // meanwhile does not start another refresh. The collider version was already raised by the
    // field read.
    mCells.stale = false;
    for (auto& [key, cell] : mCells.cells) ResolveCell(key, cell);
}

bool Tilemap::ResolveCell(const Key& key, TilemapCells::Cell& cell) const {
    Vector3Int c(key.x, key.y, key.z);
    cell.sprite = cell.tile->GetSprite(*this, c);
    TileColliderType collider = cell.tile->GetColliderType(*this, c);
    bool changed = collider != cell.collider;
    cell.collider = collider;
    return changed;
}

// Covers the 3 × 3 block in one layer, which is as far as a rule tile looks. A tile type that
// looks further would need a wider block.
void Tilemap::ResolveAround(Vector3Int center) {
    bool collision = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            auto it = mCells.cells.find(KeyOf(center + Vector3Int(dx, dy, 0)));
            // Unlike ||, the |= still calls ResolveCell after an earlier cell has reported a
            // change, so no sprite is left outdated.
            if (it != mCells.cells.end()) collision |= ResolveCell(it->first, it->second);
        }
    if (collision) ++mCells.colliderVersion;
}

void Tilemap::NotifyChanged() {
    // Raised before the event, so listeners already see the new version.
    ++mCells.version;
    mChanged->Invoke();
}

std::shared_ptr<TileBase> Tilemap::GetTile(Vector3Int cell) const {
    auto it = mCells.cells.find(KeyOf(cell));
    return it == mCells.cells.end() ? nullptr : it->second.tile;
}

// Does not refresh, since the tile pointers are never stale. Rule matching calls this while cells
// are being resolved.
const TileBase* Tilemap::TileAt(Vector3Int cell) const {
    auto it = mCells.cells.find(KeyOf(cell));
    return it == mCells.cells.end() ? nullptr : it->second.tile.get();
}

void Tilemap::SetTile(Vector3Int cell, std::shared_ptr<TileBase> tile) {
    // Must come first: after a field read the stored colliders are still None, and the comparisons
    // below would miss real changes.
    Refresh();
    Key key = KeyOf(cell);
    auto it = mCells.cells.find(key);
    if (!tile) {
        if (it == mCells.cells.end()) return;
        bool hadCollision = it->second.collider != TileColliderType::None;
        mCells.cells.erase(it);
        if (hadCollision) ++mCells.colliderVersion;
    } else {
        // Placing the tile that is already there changes nothing, so no version rises and no event
        // fires.
        if (it != mCells.cells.end() && it->second.tile == tile) return;
        auto& slot = mCells.cells[key];
        slot.tile = std::move(tile);
        // The tile has to be in its slot before this call, as it may look itself up in the map. A
        // new slot starts at None, so a tile without collision does not raise the collider
        // version.
        if (ResolveCell(key, slot)) ++mCells.colliderVersion;
        Grow(cell);
    }
    // Runs after the cell was changed or erased, so the neighbours match against the new state. An
    // erased centre is simply not found.
    ResolveAround(cell);
    NotifyChanged();
}

void Tilemap::SetTiles(std::span<const Vector3Int> cells,
                       std::span<const std::shared_ptr<TileBase>> tiles) {
    const size_t n = std::min(cells.size(), tiles.size());
    if (cells.size() != tiles.size())
        Log::Error("Tilemap on '" + name() + "': SetTiles got " + std::to_string(cells.size()) +
                   " cells and " + std::to_string(tiles.size()) +
                   " tiles; the extra ones are left out");
    // Each cell goes through SetTile, so listeners may run between cells and see a partly filled
    // map.
    for (size_t i = 0; i < n; ++i) SetTile(cells[i], tiles[i]);
}

void Tilemap::SwapTile(const TileBase* changeTile, std::shared_ptr<TileBase> newTile) {
    if (!changeTile || changeTile == newTile.get()) return;
    Refresh();
    bool any = false;
    for (auto it = mCells.cells.begin(); it != mCells.cells.end();) {
        if (it->second.tile.get() != changeTile) {
            ++it;
            continue;
        }
        any = true;
        if (newTile) {
            it->second.tile = newTile;
            // SetBounds can leave occupied cells outside the box; a swapped cell is brought back
            // inside.
            Grow({it->first.x, it->first.y, it->first.z});
            ++it;
        } else {
            it = mCells.cells.erase(it);
        }
    }
    if (!any) return;
    // Neighbour rules may change anywhere the swapped tile stood: resolve everything again.
    bool collision = false;
    for (auto& [key, cell] : mCells.cells) collision |= ResolveCell(key, cell);
    // Erased cells are no longer in the map for the loop above to report, so removal raises the
    // version regardless of whether they had collision.
    if (collision || !newTile) ++mCells.colliderVersion;
    NotifyChanged();
}

// The bounds keep their size; CompressBounds resets them.
void Tilemap::ClearAllTiles() {
    if (mCells.cells.empty()) return;
    mCells.cells.clear();
    ++mCells.colliderVersion;
    NotifyChanged();
}

void Tilemap::Grow(Vector3Int cell) {
    GrowBounds(mCells.bounds, cell);
}

std::vector<std::shared_ptr<TileBase>> Tilemap::GetUsedTiles() const {
    std::vector<std::shared_ptr<TileBase>> used;
    std::set<const TileBase*> seen;
    for (const auto& [key, cell] : mCells.cells)
        if (seen.insert(cell.tile.get()).second) used.push_back(cell.tile);
    return used;
}

int Tilemap::GetUsedTilesCount() const {
    std::set<const TileBase*> seen;
    for (const auto& [key, cell] : mCells.cells) seen.insert(cell.tile.get());
    return static_cast<int>(seen.size());
}

int Tilemap::GetUsedTilesNonAlloc(std::span<std::shared_ptr<TileBase>> out) const {
    size_t n = 0;
    std::set<const TileBase*> seen;
    for (const auto& [key, cell] : mCells.cells) {
        // Stops as soon as the span is full, so an empty span gives 0.
        if (n >= out.size()) break;
        if (seen.insert(cell.tile.get()).second) out[n++] = cell.tile;
    }
    return static_cast<int>(n);
}

const std::string& Tilemap::GetSprite(Vector3Int cell) const {
    // The method returns a reference, so empty cells need a string that outlives the call.
    static const std::string kNone;
    Refresh();
    auto it = mCells.cells.find(KeyOf(cell));
    return it == mCells.cells.end() ? kNone : it->second.sprite;
}

TileColliderType Tilemap::GetColliderType(Vector3Int cell) const {
    Refresh();
    auto it = mCells.cells.find(KeyOf(cell));
    return it == mCells.cells.end() ? TileColliderType::None : it->second.collider;
}

void Tilemap::CompressBounds() {
    // Rebuilt from nothing, so a map without cells ends with a zero-sized box.
    BoundsInt b;
    for (const auto& [key, cell] : mCells.cells) GrowBounds(b, {key.x, key.y, key.z});
    if (b == mCells.bounds) return;
    mCells.bounds = b;
    NotifyChanged();
}

void Tilemap::SetBounds(const BoundsInt& bounds) {
    if (bounds.size.x < 0 || bounds.size.y < 0 || bounds.size.z < 0) {
        Log::Error("Tilemap on '" + name() + "': bounds with a negative size; ignored");
        return;
    }
    // Cells outside the new box stay in the map. A zero size is accepted, and the next tile placed
    // then starts the box afresh.
    mCells.bounds = bounds;
    NotifyChanged();
}

void Tilemap::SetCellSize(Vector2 size) {
    // The finite test is needed because NaN passes both <= 0 comparisons. LocalToCell divides by
    // these values, so zero must not get in.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0 || size.y <= 0) {
        Log::Error("Tilemap on '" + name() + "': cell size (" + std::to_string(size.x) + ", " +
                   std::to_string(size.y) + ") is not positive; ignored");
        return;
    }
    mCellSize = size;
    // The same cells collide as before, but the area they cover has changed.
    ++mCells.colliderVersion;
    NotifyChanged();
}

void Tilemap::SetColor(Color color) {
    mColor = color;
    NotifyChanged();
}

// ---- Coordinates ----------------------------------------------------------------------------

Vector3Int Tilemap::LocalToCell(Vector3 local) const {
    // Floor rather than a plain cast, which rounds towards zero: with width 2, x = -0.5 gives
    // -0.25 and so cell -1, not 0. The cell is always in layer 0.
    return {static_cast<int>(std::floor(local.x / mCellSize.x)),
            static_cast<int>(std::floor(local.y / mCellSize.y)), 0};
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
    return LocalToCell(transform()->InverseTransformPoint(world));
}

Vector3 Tilemap::CellToLocal(Vector3Int cell) const {
    return {cell.x * mCellSize.x, cell.y * mCellSize.y, 0};
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
    return transform()->TransformPoint(CellToLocal(cell));
}

Vector3 Tilemap::GetCellCenterLocal(Vector3Int cell) const {
    // The middle of the cell whatever the tile anchor is: cell (2, 0) at size 1 × 1 gives (2.5,
    // 0.5).
    return {(cell.x + 0.5f) * mCellSize.x, (cell.y + 0.5f) * mCellSize.y, 0};
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
    return transform()->TransformPoint(GetCellCenterLocal(cell));
}

void Tilemap::ForEachCell(const std::function<void(const CellView&)>& fn) const {
    Refresh();
    // The view holds references into the map, so `fn` must not place or erase tiles while the loop
    // runs, nor keep the view for later.
    for (const auto& [key, cell] : mCells.cells) {
        Color c = cell.tile->GetColor();
        // The tile's colour is multiplied by the map's tint per channel, alpha included: 0.5 and
        // 0.5 give 0.25.
        fn(CellView{{key.x, key.y, key.z},
                    *cell.tile,
                    cell.sprite,
                    cell.collider,
                    {c.r * mColor.r, c.g * mColor.g, c.b * mColor.b, c.a * mColor.a}});
    }
}

}  // namespace engine
