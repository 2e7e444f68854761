#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Tiles whose sprites are one-colour pictures in an asset root of the test's own; cells are
// one unit (20 pixels on screen).
class TilemapRendering : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        root = fs::temp_directory_path() / ("render_tiles_" + std::to_string(::getpid()));
        fs::create_directories(root / "Tiles");
        Resources::SetRoot(root);
        WriteSolid("Tiles/red", {255, 0, 0, 255});
        WriteSolid("Tiles/green", {0, 255, 0, 255});
        GameObject* go = GameObject::Create("GroundMap");
        map = go->AddComponent<Tilemap>();
        renderer = go->AddComponent<TilemapRenderer>();
    }
    void TearDown() override {
        RenderFixture::TearDown();
        Resources::SetRoot(SLINGBALL_ASSETS_DIR);
        fs::remove_all(root);
    }
    void WriteSolid(const std::string& path, Rgba c) {
        auto t = Solid(10, 10, c);
        std::string error;
        ASSERT_TRUE(Texture::SavePng(root / (path + ".png"), 10, 10, t->Pixels(), error)) << error;
        std::ofstream(root / (path + ".sprite.json")) << R"({"pixelsPerUnit": 10})";
    }
    static std::shared_ptr<Tile> MakeTile(const std::string& sprite) {
        auto tile = std::make_shared<Tile>();
        tile->sprite = sprite;
        return tile;
    }

    fs::path root;
    Tilemap* map = nullptr;
    TilemapRenderer* renderer = nullptr;
};

TEST_F(TilemapRendering, CellsDrawTheirTilesSpritesWhereTheCellsAre) {
    auto red = MakeTile("Tiles/red");
    auto green = MakeTile("Tiles/green");
    map->SetTile({0, 0, 0}, red);      // world [0, 1] × [0, 1]: pixels 100..120, 80..100
    map->SetTile({-2, -1, 0}, green);  // world [-2, -1] × [-1, 0]: pixels 60..80, 100..120
    Frame();
    EXPECT_TRUE(Near(At(110, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(70, 110), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(90, 90), kBackground));
    EXPECT_TRUE(renderer->isVisible());

    // The map's transform moves the grid; the tile swap changes the picture.
    map->transform()->SetPosition({1, 1, 0});
    map->SwapTile(red.get(), green);
    Frame();
    EXPECT_TRUE(Near(At(130, 70), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(110, 90), kBackground));
}

// The quads are kept between frames: a still map is not built again, while every kind of
// change shows on the very next frame.
TEST_F(TilemapRendering, QuadsAreBuiltAgainOnlyWhenTheMapChanges) {
    auto red = MakeTile("Tiles/red");
    auto green = MakeTile("Tiles/green");
    map->SetTile({0, 0, 0}, red);
    Frame();
    Frame();
    EXPECT_EQ(renderer->BuildCount(), 1u);
    EXPECT_TRUE(Near(At(110, 90), {255, 0, 0, 255}));

    map->transform()->SetPosition({1, 0, 0});  // moved, not changed: placed again only
    Frame();
    EXPECT_EQ(renderer->BuildCount(), 1u);
    EXPECT_TRUE(Near(At(130, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(110, 90), kBackground));

    map->SwapTile(red.get(), green);
    Frame();
    EXPECT_EQ(renderer->BuildCount(), 2u);
    EXPECT_TRUE(Near(At(130, 90), {0, 255, 0, 255}));

    map->SetTileAnchor({1.5f, 0.5f});  // the sprite's pivot one cell to the right
    Frame();
    EXPECT_TRUE(Near(At(150, 90), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(130, 90), kBackground));

    map->SetTile({0, 0, 0}, nullptr);
    Frame();
    EXPECT_TRUE(Near(At(150, 90), kBackground));
    EXPECT_EQ(renderer->BuildCount(), 4u);
}

TEST_F(TilemapRendering, ADisabledMapStillDrawsWithItsMaterialAndTint) {
    map->SetTile({0, 0, 0}, MakeTile("Tiles/red"));
    map->SetTile({1, 0, 0}, MakeTile("Tiles/green"));
    // A ground shadow: a copy whose tile map is switched off, drawn as a dark silhouette.
    map->SetEnabled(false);
    auto shadow = std::make_shared<Material>();
    shadow->tint = {0, 0, 0, 1};
    shadow->silhouette = true;
    renderer->material = shadow;
    Frame();
    EXPECT_TRUE(Near(At(110, 90), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(130, 90), {0, 0, 0, 255}));

    renderer->material.reset();
    map->SetColor({1, 1, 1, 0.5f});  // the map's tint
    Frame();
    EXPECT_TRUE(Near(At(110, 90), {133, 10, 15, 255}));
}

TEST_F(TilemapRendering, AMissingSpriteIsReportedOnceAndItsCellsSkipped) {
    map->SetTile({0, 0, 0}, MakeTile("Tiles/nothing"));
    map->SetTile({1, 0, 0}, MakeTile("Tiles/red"));
    LogCapture capture;
    Frame();
    Frame();
    EXPECT_EQ(capture.Count("Tiles/nothing"), 1);
    EXPECT_TRUE(Near(At(110, 90), kBackground));
    EXPECT_TRUE(Near(At(130, 90), {255, 0, 0, 255}));
}

// The map's world box (its cells and a cell of margin) is kept from frame to frame: a new cell,
// a new cell size, a move above the map and emptying it must each show.
TEST_F(TilemapRendering, BoundsFollowTheCellsTheCellSizeAndTheTransformsAbove) {
    GameObject* parent = GameObject::Create("Grid");
    map->transform()->SetParent(parent->transform(), false);
    map->SetTile({0, 0, 0}, MakeTile("Tiles/red"));
    ExpectBox(renderer->bounds(), {-1, -1}, {2, 2});
    map->SetTile({4, 0, 0}, MakeTile("Tiles/green"));
    ExpectBox(renderer->bounds(), {-1, -1}, {6, 2});
    map->SetCellSize({0.5f, 0.5f});
    ExpectBox(renderer->bounds(), {-0.5f, -0.5f}, {3, 1});
    parent->transform()->SetPosition({0, 3, 0});
    ExpectBox(renderer->bounds(), {-0.5f, 2.5f}, {3, 4});
    map->ClearAllTiles();
    ExpectBox(renderer->bounds(), {0, 3}, {0, 3});
}

}  // namespace
}  // namespace engine::test
