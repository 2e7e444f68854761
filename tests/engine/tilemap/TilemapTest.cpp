/*
 * Exercises tile maps from three sides: editing cells directly, resolving rule tiles by their
 * neighbours, and loading tiles and prefabs from JSON. The fixture points the asset root at a
 * temporary directory, so a test writes its files there first and then loads them by path without
 * the extension. Rejected input is checked through captured log messages or the prefab builder's
 * error list, which must name the faulty part. Version counters and the change signal are checked
 * as well, since they tell whether an edit touched the tiles or their collision.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tilemap/RuleTile.h"
#include "engine/tilemap/Tilemap.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::shared_ptr<Tile> MakeTile(const std::string& sprite,
                               TileColliderType collider = TileColliderType::Grid) {
    auto t = std::make_shared<Tile>();
    t->sprite = sprite;
    t->colliderType = collider;
    t->SetName(sprite);
    return t;
}

class TilemapTest : public testing_support::EngineFixture {
protected:
    // mDir belongs to this derived class, so the path is usable only once the fixture is fully
    // constructed. A call from the base constructor would not reach this override.
    std::filesystem::path AssetRoot() const override { return mDir.Path(); }

    Tilemap* NewMap(const char* name = "GroundMap") {
        return GameObject::Create(name)->AddComponent<Tilemap>();
    }

    testing_support::TempDir mDir;
};

TEST_F(TilemapTest, CellsHoldTilesAndTheBoundsGrowToCoverThem) {
    Tilemap* map = NewMap();
    auto ground = MakeTile("ground");
    EXPECT_EQ(map->size(), Vector3Int(0, 0, 0));
    map->SetTile({2, 1, 0}, ground);
    map->SetTile({-3, 4, 0}, ground);
    EXPECT_EQ(map->GetTile({2, 1, 0}), ground);
    EXPECT_TRUE(map->HasTile({-3, 4, 0}));
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
    EXPECT_EQ(map->tileCount(), 2);
    // The bounds span x from -3 to 2 and y from 1 to 4, both ends included, which gives 6 × 4 and
    // a depth of 1. They are a box around the tiles, so an empty cell such as (0, 2, 0) is inside
    // too.
    EXPECT_EQ(map->origin(), Vector3Int(-3, 1, 0));
    EXPECT_EQ(map->size(), Vector3Int(6, 4, 1));
    EXPECT_TRUE(map->cellBounds().Contains({0, 2, 0}));
    // Erasing leaves the bounds until they are compressed.
    map->SetTile({-3, 4, 0}, nullptr);
    EXPECT_EQ(map->size(), Vector3Int(6, 4, 1));
    // Just the tile at (2, 1) is left, so the box shrinks to that single cell.
    map->CompressBounds();
    EXPECT_EQ(map->origin(), Vector3Int(2, 1, 0));
    EXPECT_EQ(map->size(), Vector3Int(1, 1, 1));
    map->ClearAllTiles();
    EXPECT_EQ(map->tileCount(), 0);
}

TEST_F(TilemapTest, WorldAndCellCoordinates) {
    Tilemap* map = NewMap();
    map->transform()->SetPosition({-0.5f, 2, 0});
    // The map's position is subtracted first: (0, 2.1) becomes (0.5, 0.1), which is in cell (0,
    // 0).
    EXPECT_EQ(map->WorldToCell({0, 2.1f, 0}), Vector3Int(0, 0, 0));
    // Local (-0.1, -0.1) must round down to cell -1. Cutting off the fraction would give 0 and
    // make the cells around the origin twice as wide.
    EXPECT_EQ(map->WorldToCell({-0.6f, 1.9f, 0}), Vector3Int(-1, -1, 0));
    EXPECT_EQ(map->WorldToCell({3.49f, 5.99f, 0}), Vector3Int(3, 3, 0));
    // CellToWorld gives the lower-left corner of the cell, (3 - 0.5, -1 + 2); the centre lies half
    // a cell further on each axis.
    EXPECT_EQ(map->CellToWorld({3, -1, 0}), Vector3(2.5f, 1, 0));
    EXPECT_EQ(map->GetCellCenterWorld({3, -1, 0}), Vector3(3, 1.5f, 0));
    map->SetCellSize({2, 0.5f});
    // Local (3.99, 0.6) divided by the cell size is (1.995, 1.2), so both coordinates round down
    // to 1.
    EXPECT_EQ(map->WorldToCell({3.49f, 2.6f, 0}), Vector3Int(1, 1, 0));
    LogCapture capture;
    // A size of zero on one axis is enough to refuse the whole value, and the earlier cell size
    // stays in force.
    map->SetCellSize({0, 1});
    EXPECT_TRUE(capture.Contains("cell size (0.000000, 1.000000) is not positive"));
    EXPECT_EQ(map->cellSize(), Vector2(2, 0.5f));
}

TEST_F(TilemapTest, UsedTilesAreCountedBoundedAndSwapped) {
    Tilemap* map = NewMap();
    auto a = MakeTile("a"), b = MakeTile("b"), c = MakeTile("c"), d = MakeTile("d");
    // Even cells get b and odd cells a, so b is the first tile met at x = 0. The order of the used
    // tiles below depends on this.
    for (int x = 0; x < 10; ++x) map->SetTile({x, 0, 0}, x % 2 ? a : b);
    map->SetTile({0, 1, 0}, c);
    EXPECT_EQ(map->GetUsedTilesCount(), 3);
    std::array<std::shared_ptr<TileBase>, 2> two;
    // The array has room for two of the three tiles, so the call fills it and returns 2 instead of
    // the full count.
    EXPECT_EQ(map->GetUsedTilesNonAlloc(two), 2);
    EXPECT_EQ(two[0], b);
    EXPECT_EQ(two[1], a);

    int changes = 0;
    map->Changed().Add([&] { ++changes; });
    uint64_t version = map->Version();
    // Five cells change from a to d, yet listeners are told once for the whole swap.
    map->SwapTile(a.get(), d);
    EXPECT_EQ(changes, 1);
    EXPECT_GT(map->Version(), version);
    EXPECT_EQ(map->GetTile({1, 0, 0}), d);
    EXPECT_EQ(map->GetTile({2, 0, 0}), b);
    EXPECT_EQ(map->GetSprite({3, 0, 0}), "d");
    auto used = map->GetUsedTiles();
    ASSERT_EQ(used.size(), 3u);
    EXPECT_EQ(used[1], d);
    // Same collision after the swap: the collider has nothing to rebuild.
    uint64_t colliders = map->ColliderVersion();
    map->SwapTile(d.get(), a);
    EXPECT_EQ(map->ColliderVersion(), colliders);
    map->SwapTile(a.get(), MakeTile("water", TileColliderType::None));
    EXPECT_GT(map->ColliderVersion(), colliders);
}

// A row rule: ends and middle pieces by the left and right neighbours.
std::shared_ptr<RuleTile> RowRuleTile() {
    auto rule = std::make_shared<RuleTile>();
    rule->defaultSprite = "single";
    using R = RuleTile;
    auto row = [](int left, int right, const char* sprite, TileColliderType collider) {
        R::Rule r;
        r.neighbors = {R::Any, R::Any, R::Any, left, right, R::Any, R::Any, R::Any};
        r.sprites = {sprite};
        r.colliderType = collider;
        return r;
    };
    rule->rules = {row(R::NotThis, R::This, "left", TileColliderType::Grid),
                   row(R::This, R::This, "middle", TileColliderType::Grid),
                   row(R::This, R::NotThis, "right", TileColliderType::None)};
    return rule;
}

TEST_F(TilemapTest, RuleTilesPickTheirSpriteByNeighbours) {
    Tilemap* map = NewMap();
    auto rule = RowRuleTile();
    auto other = MakeTile("stone");
    map->SetTile({5, 5, 0}, rule);
    EXPECT_EQ(map->GetSprite({5, 5, 0}), "single");
    for (int x = 0; x < 4; ++x) map->SetTile({x, 0, 0}, rule);
    EXPECT_EQ(map->GetSprite({0, 0, 0}), "left");
    EXPECT_EQ(map->GetSprite({1, 0, 0}), "middle");
    EXPECT_EQ(map->GetSprite({2, 0, 0}), "middle");
    EXPECT_EQ(map->GetSprite({3, 0, 0}), "right");
    // The collider type comes from the matching rule as well, here the one for the right end.
    EXPECT_EQ(map->GetColliderType({3, 0, 0}), TileColliderType::None);
    // A neighbour changing re-resolves the cells beside it.
    map->SetTile({3, 0, 0}, other);
    EXPECT_EQ(map->GetSprite({2, 0, 0}), "right");
    map->SetTile({3, 0, 0}, nullptr);
    EXPECT_EQ(map->GetSprite({2, 0, 0}), "right");
    std::vector<std::string> seen;
    map->ForEachCell([&](const Tilemap::CellView& v) { seen.push_back(v.sprite); });
    // Cells are visited by rising y and then x: the three left in row 0 come before the lone one
    // at (5, 5).
    EXPECT_EQ(seen, (std::vector<std::string>{"left", "middle", "right", "single"}));
}

TEST_F(TilemapTest, TilesLoadFromAssetFilesAndBadOnesAreReported) {
    mDir.Write("Tiles/ground_7.tile.json", R"({"sprite": "Sprites/ground_7", "collider": "grid"})");
    mDir.Write("RuleTile/Rect_In_Rule_6.ruletile.json", R"({"defaultSprite": "Sprites/rect",
        "rules": [{"neighbors": [0, 1, 0, 0, 0, 0, 2, 0], "sprites": ["Sprites/top_a", "Sprites/top_b"],
                   "collider": "none"}]})");
    mDir.Write("Tiles/broken.tile.json", R"({"sprite": "x", "collider": "solid"})");
    mDir.Write("RuleTile/broken.ruletile.json", R"({"rules": [{"neighbors": [0, 1, 0]}]})");

    // Asking for the base type is enough: the loader finds the file and creates the concrete tile,
    // as the cast below confirms. The asset's name is the file name without folder or extension.
    auto tile = Resources::Load<TileBase>("Tiles/ground_7");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->name(), "ground_7");
    auto plain = std::dynamic_pointer_cast<Tile>(tile);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->sprite, "Sprites/ground_7");
    EXPECT_EQ(plain->colliderType, TileColliderType::Grid);

    auto rule = Resources::Load<RuleTile>("RuleTile/Rect_In_Rule_6");
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(rule->rules.size(), 1u);
    // Entry 6 holds 2 in the file, which reads as NotThis.
    EXPECT_EQ(rule->rules[0].neighbors[6], RuleTile::NotThis);
    EXPECT_EQ(rule->name(), "Rect_In_Rule_6");

    LogCapture capture;
    EXPECT_EQ(Resources::Load<TileBase>("Tiles/broken"), nullptr);
    EXPECT_TRUE(capture.Contains("broken.tile.json: collider 'solid' is not"));
    EXPECT_EQ(Resources::Load<TileBase>("RuleTile/broken"), nullptr);
    EXPECT_TRUE(
        capture.Contains("broken.ruletile.json: rule 0: 'neighbors' must list 8 conditions"));
}

// Whole numbers past int's range once wrapped around into accepted values (2^32 + 2 read as 2).
TEST_F(TilemapTest, TileFilesWithNumbersOutOfRangeAreRefusedNamingFileAndField) {
    struct Case {
        const char* file;
        const char* text;
        const char* fault;
    };
    // 4294967298 is 2^32 + 2 and 4294967297 is 2^32 + 1, so cut to 32 bits they would pass as 2
    // and 1. 18446744073709551615 is 2^64 - 1, which would turn into -1 as a signed 64-bit number.
    const Case cases[] = {
        {"Tiles/wide.tile.json", R"({"collider": 4294967298})",
         "collider 4294967298 is not 0, 1 or 2"},
        {"Tiles/negative.tile.json", R"({"collider": -1})", "collider -1 is not 0, 1 or 2"},
        {"RuleTile/wide.ruletile.json",
         R"({"rules": [{"neighbors": [0, 4294967297, 0, 0, 0, 0, 0, 0]}]})",
         "rule 0: neighbour condition 1 is not 0, 1 or 2"},
        {"RuleTile/default.ruletile.json", R"({"defaultCollider": 18446744073709551615})",
         "'defaultCollider': collider 18446744073709551615 is not"},
    };
    for (const Case& c : cases) mDir.Write(c.file, c.text);
    LogCapture capture;
    for (const Case& c : cases) {
        std::string path(c.file);
        // Cuts at the first dot, turning "Tiles/wide.tile.json" into "Tiles/wide". This relies on
        // each case having a dot and none in its folder name.
        path.resize(path.find('.'));
        EXPECT_EQ(Resources::Load<TileBase>(path), nullptr) << c.file;
        EXPECT_TRUE(capture.Contains(std::string(c.file) + ": " + c.fault)) << c.file;
    }
}

TEST_F(TilemapTest, CellsOutOfRangeAreRefusedWithTheCell) {
    mDir.Write("Tiles/ground.tile.json", R"({"sprite": "Sprites/ground"})");
    // The first two values lie outside a 32-bit int, the second by just one. The third is parsed
    // as a floating-point number because of its exponent, so it is not a whole number to the
    // parser. The tile itself exists, which leaves the cell as the single cause of error.
    for (const char* cells : {"[[4294967296, 0]]", "[[0, -2147483649]]", "[[0, 0, 1e10]]"}) {
        PrefabBuilder builder("cells.prefab.json");
        LogCapture capture;
        builder.Build(nlohmann::json::parse(
            std::string(R"({"name": "m", "components": [{"type": "Tilemap", "tiles": [)") +
            R"({"tile": "Tiles/ground", "cells": )" + cells + "}]}]}"));
        ASSERT_EQ(builder.Errors().size(), 1u) << cells;
        const std::string& error = builder.Errors()[0];
        EXPECT_NE(error.find("tiles"), std::string::npos) << error;
        EXPECT_NE(error.find("a cell must be [x, y] or [x, y, z] in whole numbers"),
                  std::string::npos)
            << error;
    }
}

TEST_F(TilemapTest, PrefabsDeclareCellsAndCopiesAreIndependent) {
    mDir.Write("Tiles/ground.tile.json", R"({"sprite": "Sprites/ground"})");
    PrefabBuilder builder("level.prefab.json");
    auto root = builder.Build(nlohmann::json::parse(R"({"name": "GroundMap", "components": [
        {"type": "Tilemap", "color": [1, 0.5, 0.5, 1],
         "tiles": [{"tile": "Tiles/ground", "cells": [[0, 0], [1, 0], [5, 2, 0]]}]}]})"));
    // The message after << is evaluated only when the assertion fails, so the empty error list is
    // not indexed on success.
    ASSERT_TRUE(builder.Errors().empty()) << builder.Errors()[0];
    GameObject* a = Instantiate(*root);
    GameObject* b = Instantiate(*root);
    Tilemap* ma = a->GetComponent<Tilemap>();
    Tilemap* mb = b->GetComponent<Tilemap>();
    EXPECT_EQ(ma->tileCount(), 3);
    EXPECT_EQ(ma->GetSprite({5, 2, 0}), "Sprites/ground");
    // Cells (0, 0), (1, 0) and (5, 2) span 6 columns and 3 rows. Two-number cells land on z = 0.
    EXPECT_EQ(ma->size(), Vector3Int(6, 3, 1));
    EXPECT_FLOAT_EQ(ma->color().g, 0.5f);
    // Erasing in one copy must leave the other at three tiles: the cells are copied per instance,
    // while both still point to the same tile object.
    mb->SetTile({0, 0, 0}, nullptr);
    EXPECT_EQ(ma->tileCount(), 3);
    EXPECT_EQ(mb->tileCount(), 2);
    EXPECT_EQ(ma->GetTile({1, 0, 0}), mb->GetTile({1, 0, 0})) << "tiles are shared assets";

    PrefabBuilder bad("bad.prefab.json");
    LogCapture capture;
    bad.Build(nlohmann::json::parse(R"({"name": "m", "components": [
        {"type": "Tilemap", "tiles": [{"tile": "Tiles/missing", "cells": [[0, 0]]}]}]})"));
    ASSERT_EQ(bad.Errors().size(), 1u);
    EXPECT_NE(bad.Errors()[0].find("tile 'Tiles/missing' not found"), std::string::npos)
        << bad.Errors()[0];
}

}  // namespace
