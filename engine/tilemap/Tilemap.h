#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/NotCopied.h"
#include "engine/tilemap/TileBase.h"

namespace engine {

using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;

// A box of whole cells: `position` is its lowest cell, `size` its extent (x, y, z).
struct BoundsInt {
    Vector3Int position{0, 0, 0};
    Vector3Int size{0, 0, 0};

    Vector3Int min() const { return position; }
    // One past the last cell on each axis.
    Vector3Int max() const { return position + size; }
    bool Contains(Vector3Int cell) const {
        return cell.x >= position.x && cell.y >= position.y && cell.z >= position.z &&
               cell.x < position.x + size.x && cell.y < position.y + size.y &&
               cell.z < position.z + size.z;
    }
    friend bool operator==(const BoundsInt&, const BoundsInt&) = default;
};

// The cells of a tile map as stored and serialised (internal to Tilemap).
struct TilemapCells {
    struct Key {
        int z, y, x;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct Cell {
        std::shared_ptr<TileBase> tile;
        std::string sprite;  // resolved for this cell (rule tiles look at neighbours)
        TileColliderType collider = TileColliderType::None;
    };
    std::map<Key, Cell> cells;
    BoundsInt bounds;
    uint64_t version = 1;
    uint64_t colliderVersion = 1;
    bool stale = true;  // resolved sprites and colliders need a refresh
};

// A tile map field reads [{"tile": "Tiles/ground", "cells": [[x, y] or [x, y, z], ...]}, ...]
// (each tile asset loaded through Resources).
template <>
struct FieldCodec<TilemapCells> {
    static bool Read(TilemapCells& out, const nlohmann::json& j, FieldReadContext&,
                     std::string& error);
    static nlohmann::json Write(const TilemapCells& cells);
    static void Remap(TilemapCells&, const RefRemap&) {}
};

// A grid of cells holding tiles. Cell (x, y) covers [x, x+1) × [y, y+1) times `cellSize` in the
// map's own space (its transform places, rotates and scales the whole grid).
//
// Serialised fields: "tiles" (see TilemapCells), "cellSize" ([w, h], default 1 × 1),
// "tileAnchor" (where a sprite sits in its cell, default [0.5, 0.5]), "color" (tint).
class Tilemap : public Component {
public:
    Tilemap() = default;
    Tilemap(const Tilemap&) = default;

    // The tile in a cell, or null.
    std::shared_ptr<TileBase> GetTile(Vector3Int cell) const;
    template <class T>
    std::shared_ptr<T> GetTile(Vector3Int cell) const {
        return std::dynamic_pointer_cast<T>(GetTile(cell));
    }
    // The same without taking a share (valid until the cell changes).
    const TileBase* TileAt(Vector3Int cell) const;
    bool HasTile(Vector3Int cell) const { return TileAt(cell) != nullptr; }
    // Puts `tile` in the cell; null empties it. The bounds grow to include the cell.
    void SetTile(Vector3Int cell, std::shared_ptr<TileBase> tile);
    void SetTiles(std::span<const Vector3Int> cells,
                  std::span<const std::shared_ptr<TileBase>> tiles);
    // Replaces every occurrence of `changeTile` by `newTile` (null empties those cells).
    void SwapTile(const TileBase* changeTile, std::shared_ptr<TileBase> newTile);
    void ClearAllTiles();

    // Number of occupied cells.
    int tileCount() const { return static_cast<int>(mCells.cells.size()); }
    // The distinct tiles in use, in the order first met (row by row from the bottom).
    int GetUsedTilesCount() const;
    // Fills at most `out.size()` of them; returns how many were written.
    int GetUsedTilesNonAlloc(std::span<std::shared_ptr<TileBase>> out) const;
    std::vector<std::shared_ptr<TileBase>> GetUsedTiles() const;

    // The sprite (asset path) and collision of an occupied cell ("" / None when empty).
    const std::string& GetSprite(Vector3Int cell) const;
    TileColliderType GetColliderType(Vector3Int cell) const;

    // The box of cells that were ever set since the last CompressBounds (Unity-like: erasing
    // does not shrink it), and its origin and size.
    BoundsInt cellBounds() const { return mCells.bounds; }
    Vector3Int origin() const { return mCells.bounds.position; }
    Vector3Int size() const { return mCells.bounds.size; }
    // Shrinks the bounds to the occupied cells.
    void CompressBounds();
    void SetBounds(const BoundsInt& bounds);

    Vector2 cellSize() const { return mCellSize; }
    void SetCellSize(Vector2 size);
    Vector2 tileAnchor() const { return mTileAnchor; }
    void SetTileAnchor(Vector2 anchor) { mTileAnchor = anchor; }
    Color color() const { return mColor; }
    void SetColor(Color color);

    // Cells and positions. CellToWorld/CellToLocal give the cell's lowest corner; the centre
    // forms give its middle.
    Vector3Int LocalToCell(Vector3 local) const;
    Vector3Int WorldToCell(Vector3 world) const;
    Vector3 CellToLocal(Vector3Int cell) const;
    Vector3 CellToWorld(Vector3Int cell) const;
    Vector3 GetCellCenterLocal(Vector3Int cell) const;
    Vector3 GetCellCenterWorld(Vector3Int cell) const;

    // Every occupied cell in row order (z, then y, then x, each rising).
    struct CellView {
        Vector3Int cell;
        const TileBase& tile;
        const std::string& sprite;
        TileColliderType collider;
        Color color;
    };
    void ForEachCell(const std::function<void(const CellView&)>& fn) const;

    // Rises with every change of cells, sprites or tint; ColliderVersion only when the set of
    // cells with collision changes.
    uint64_t Version() const { return mCells.version; }
    uint64_t ColliderVersion() const {
        Refresh();
        return mCells.colliderVersion;
    }
    // Raised after each change (not for field reads).
    Event<>& Changed() { return *mChanged; }

private:
    friend struct TilemapFields;
    using Key = TilemapCells::Key;
    static Key KeyOf(Vector3Int c) { return {c.z, c.y, c.x}; }

    // Brings resolved sprites and colliders up to date (after a field read).
    void Refresh() const;
    // Re-resolves one cell; true when its collision changed.
    bool ResolveCell(const Key& key, TilemapCells::Cell& cell) const;
    void ResolveAround(Vector3Int cell);
    void Grow(Vector3Int cell);
    void NotifyChanged();

    mutable TilemapCells mCells;
    Vector2 mCellSize{1, 1};
    Vector2 mTileAnchor{0.5f, 0.5f};
    Color mColor = Color::White();
    NotCopied<Event<>> mChanged;
};

}  // namespace engine
