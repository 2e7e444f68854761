// The fixture level (data/Entities/Prefabs/Level/finish/Test/Fixture.tmx, editable in Tiled)
// loaded through the asset store as the game loads its layouts: tree shape, tile layers,
// placement in world units, property overrides of every kind, references and waypoints.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"
#include "tests/engine/level/LevelTestSupport.h"

using namespace engine;
using namespace level_test;

namespace {

constexpr const char* kFixture = "Entities/Prefabs/Level/finish/Test/Fixture";

std::vector<std::string> ChildNames(const GameObject& go) {
    std::vector<std::string> names;
    for (const auto& c : go.children()) names.push_back(c->name());
    return names;
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected,
                  const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << what << " point " << i;
    }
}

class LevelFixture : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        LogCapture capture;
        level = Resources::Load<PrefabAsset>(kFixture);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    }

    GameObject& Root() const { return level->Root(); }
    GameObject* At(const char* path) const {
        Transform* t = Root().transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    GameObject& Must(const char* path) const {
        GameObject* go = At(path);
        EXPECT_NE(go, nullptr) << path;
        if (!go) throw std::runtime_error(std::string("no object ") + path);
        return *go;
    }

    std::shared_ptr<PrefabAsset> level;
};

TEST_F(LevelFixture, LayersAndObjectsBecomeNamedChildren) {
    EXPECT_EQ(Root().name(), "Fixture");
    EXPECT_EQ(ChildNames(Root()), (std::vector<std::string>{"GroundMap", "SkillMap", "Decor",
                                                            "Objects", "1", "2", "3"}));
    EXPECT_EQ(ChildNames(Must("Decor")), std::vector<std::string>{"WaterMap"});
    EXPECT_EQ(ChildNames(Must("Objects")), (std::vector<std::string>{"ball", "flipped"}));
    EXPECT_EQ(ChildNames(Must("1")), (std::vector<std::string>{"bigTarget", "hidden"}));
    EXPECT_EQ(ChildNames(Must("2")), (std::vector<std::string>{"p2", "wp1", "path"}));
    EXPECT_EQ(ChildNames(Must("3")), (std::vector<std::string>{"mover", "shape"}));
    // An object of a class is an instance of its prefab: its children and tag come along.
    EXPECT_EQ(ChildNames(Must("1/bigTarget")), std::vector<std::string>{"body"});
    EXPECT_EQ(Must("2/p2").tag(), "Target");
    // The map's own property added a component to the root.
    ASSERT_NE(Root().GetComponent<LevelMover>(), nullptr);
    EXPECT_FLOAT_EQ(Root().GetComponent<LevelMover>()->speed, 9);
}

TEST_F(LevelFixture, TileLayersBecomeTileMapsWithCollidersWhereAsked) {
    GameObject& ground = Must("GroundMap");
    Tilemap* map = ground.GetComponent<Tilemap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->tileCount(), 16);
    // Tiled's bottom row (row 7) is y = 0; the wall column runs up from y = 1.
    ASSERT_NE(map->TileAt({0, 0, 0}), nullptr);
    EXPECT_EQ(map->TileAt({0, 0, 0})->name(), "ground");
    EXPECT_EQ(map->TileAt({11, 0, 0})->name(), "ground");
    EXPECT_EQ(map->TileAt({0, 4, 0})->name(), "wall");
    EXPECT_EQ(map->TileAt({0, 5, 0}), nullptr);
    EXPECT_EQ(map->GetTile({0, 0, 0})->Path(), "Tiles/ground");
    EXPECT_EQ(map->size(), (Vector3Int{12, 5, 1}));
    EXPECT_NE(ground.GetComponent<TilemapCollider2D>(), nullptr);
    ASSERT_NE(ground.GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(ground.GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
    EXPECT_NE(ComponentRegistry::Find("TilemapRenderer"), nullptr);
    EXPECT_EQ(ground.tag(), "Wall");
    EXPECT_EQ(ground.layer(), ProjectSettings::NameToLayer("Wall"));

    GameObject& skill = Must("SkillMap");
    EXPECT_EQ(skill.GetComponent<Tilemap>()->tileCount(), 2);
    EXPECT_EQ(skill.GetComponent<Tilemap>()->TileAt({8, 5, 0})->name(), "wall");
    EXPECT_FLOAT_EQ(skill.GetComponent<Tilemap>()->color().a, 0.5f);  // the layer's opacity
    EXPECT_NE(skill.GetComponent<TilemapCollider2D>(), nullptr);      // "collider" true

    GameObject& water = Must("Decor/WaterMap");
    EXPECT_EQ(water.tag(), "Water");
    ASSERT_NE(water.GetComponent<TilemapCollider2D>(), nullptr);
    EXPECT_TRUE(water.GetComponent<TilemapCollider2D>()->isTrigger());
    EXPECT_NE(water.GetComponent<Tilemap>()->TileAt({5, 1, 0}), nullptr);
}

TEST_F(LevelFixture, ObjectsSitWhereTiledDrawsThemInWorldUnits) {
    // A point at its position; y counted up from the map's bottom edge.
    ExpectNear(Must("Objects/ball").transform()->localPosition(), {2.5f, 1.5f, 0}, "ball");
    // A rectangle at the centre of its box, turned by Tiled's clockwise 90 degrees: -90 in the
    // world, so its right side points down.
    GameObject& big = Must("1/bigTarget");
    ExpectNear(big.transform()->localPosition(), {1.5f, 4, -1}, "bigTarget (z from the prefab)");
    ExpectNear(big.transform()->rotation() * Vector3(1, 0, 0), {0, -1, 0}, "bigTarget right");
    ExpectNear(Must("2/p2").transform()->localPosition(), {6.5f, 5.5f, -1}, "p2");
    ExpectNear(Must("2/wp1").transform()->localPosition(), {9, 7, 0}, "wp1");
    // A tile object stands on its anchor (bottom-left) and mirrors its prefab when flipped.
    GameObject& flipped = Must("Objects/flipped");
    ExpectNear(flipped.transform()->localPosition(), {10.5f, 1.5f, -1}, "flipped");
    ExpectNear(flipped.transform()->localScale(), {-2, 2, 1}, "flipped scale");
    ExpectNear(big.transform()->localScale(), {2, 2, 1}, "prefab scale kept");
    // A layer offset moves the layer's object; its objects stay where Tiled shows them.
    ExpectNear(Must("3").transform()->localPosition(), {1, 1, 0}, "layer 3");
    ExpectNear(Must("3/mover").transform()->localPosition(), {2, 3, 0}, "mover");
    ExpectNear(Must("3/mover").transform()->position(), {3, 4, 0}, "mover in the world");
    // Hidden in Tiled: built inactive.
    EXPECT_FALSE(Must("1/hidden").activeSelf());
    EXPECT_TRUE(big.activeSelf());
}

TEST_F(LevelFixture, TheBallPlaceholderIsAnEmptyObject) {
    GameObject& ball = Must("Objects/ball");
    EXPECT_EQ(ball.components().size(), 1u);  // its transform only
    EXPECT_TRUE(ball.children().empty());
}

TEST_F(LevelFixture, CustomPropertiesOverrideFieldsOfEveryKind) {
    GameObject& big = Must("1/bigTarget");
    LevelProbe* probe = big.GetComponent<LevelProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->hp, 5);              // int
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);  // float
    EXPECT_TRUE(probe->armed);            // bool
    EXPECT_EQ(probe->label, "hello");     // string
    EXPECT_NEAR(probe->tint.r, 1, 1e-6);  // colour #AARRGGBB
    EXPECT_NEAR(probe->tint.g, 0, 1e-6);
    EXPECT_NEAR(probe->tint.a, 128 / 255.0, 1e-6);
    EXPECT_EQ(probe->list, (std::vector<int>{1, 2, 3}));  // JSON text
    EXPECT_EQ(probe->record, (ProbeRecord{4, "gold"}));   // class property
    ASSERT_NE(probe->tileAsset, nullptr);                 // file property
    EXPECT_EQ(probe->tileAsset->Path(), "Tiles/ground");
    // "offset" names a field of both components: the first one takes it.
    EXPECT_NEAR(probe->offset.x, 0.5, 1e-6);
    BoxCollider2D* box = big.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->offset(), Vector2(0, 0));
    EXPECT_EQ(box->size(), Vector2(2, 1));  // "BoxCollider2D.size"
    EXPECT_FALSE(box->isTrigger());         // plain "isTrigger": only the collider has it
    EXPECT_EQ(big.layer(), ProjectSettings::NameToLayer("Target"));
    // What the map does not set keeps the prefab's value.
    EXPECT_EQ(Must("2/p2").GetComponent<LevelProbe>()->label, "default");
    EXPECT_EQ(Must("2/p2").GetComponent<LevelProbe>()->hp, 7);
}

TEST_F(LevelFixture, ReferencesPointAtTheRightObjectsInACopy) {
    GameObject* copy = Instantiate(Root());
    ASSERT_NE(copy, nullptr);
    Transform* t = copy->transform();
    LevelProbe* big = t->Find("1/bigTarget")->gameObject()->GetComponent<LevelProbe>();
    LevelProbe* p2 = t->Find("2/p2")->gameObject()->GetComponent<LevelProbe>();
    // Across variant groups both ways, to a marker's transform and to a component.
    EXPECT_EQ(big->next.Get(), t->Find("2/p2")->gameObject());
    EXPECT_EQ(p2->next.Get(), t->Find("1/bigTarget")->gameObject());
    EXPECT_EQ(big->waypoint.Get(), t->Find("2/wp1"));
    EXPECT_EQ(big->mover.Get(), t->Find("3/mover")->gameObject()->GetComponent<LevelMover>());
    // The template's references stay in the template.
    EXPECT_EQ(Must("1/bigTarget").GetComponent<LevelProbe>()->next.Get(), &Must("2/p2"));
    Step(3);  // the copy's bodies and colliders are in the world and step without trouble
    EXPECT_EQ(copy->GetComponentsInChildren<LevelProbe>().size(), 3u);  // "hidden" is inactive
}

TEST_F(LevelFixture, PolylinesGiveWaypointsAndShapes) {
    // Its own points, in its layer's space (the space of its position).
    LevelMover* mover = Must("3/mover").GetComponent<LevelMover>();
    ExpectPoints(mover->route, {{2, 3}, {4, 3}, {4, 4}}, "mover route");
    EXPECT_TRUE(mover->loop);
    EXPECT_FLOAT_EQ(mover->speed, 3);
    // A reference to a polyline without a class: its points in the referring object's layer space.
    ExpectPoints(Must("1/bigTarget").GetComponent<LevelProbe>()->path, {{1, 7}, {2, 7}, {2, 6}},
                 "bigTarget path");
    // "shapeField": points relative to the object itself, as colliders take them.
    PolygonCollider2D* shape = Must("3/shape").GetComponent<PolygonCollider2D>();
    ASSERT_NE(shape, nullptr);
    ExpectPoints(shape->GetPath(0), {{0, 0}, {1, 0}, {1, 1}}, "shape");
    ExpectNear(Must("3/shape").transform()->localPosition(), {7, 1, 0}, "shape position");
}

TEST_F(LevelFixture, TheStoreCachesTheLevel) {
    EXPECT_EQ(Resources::Load<PrefabAsset>(kFixture), level);
    EXPECT_TRUE(Resources::Exists<PrefabAsset>(kFixture));
}

// The level shipped with the game's assets, loaded as the game loads a layout.
class ShippedLevel : public testing_support::EngineFixture {};

TEST_F(ShippedLevel, SandboxHasTheLayoutsParts) {
    ProjectSettings::Load(std::filesystem::path(SLINGBALL_ASSETS_DIR) / "ProjectSettings.json");
    SetLevelAssetRules(GameRules());
    LogCapture capture;
    auto level = Resources::Load<PrefabAsset>("Entities/Prefabs/Level/finish/Test/Sandbox");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << ::testing::PrintToString(capture.Lines());
    Transform* root = level->Root().transform();
    for (const char* part : {"GroundMap", "SkillMap", "1", "2", "3", "Objects/ball"})
        EXPECT_NE(root->Find(part), nullptr) << part;
    GameObject* ground = root->Find("GroundMap")->gameObject();
    EXPECT_EQ(ground->GetComponent<Tilemap>()->size().x, 16);
    EXPECT_NE(ground->GetComponent<TilemapCollider2D>(), nullptr);
    EXPECT_EQ(ground->layer(), ProjectSettings::NameToLayer("Wall"));
    GameObject* copy = Instantiate(level->Root());
    Step(2);
    EXPECT_GT(copy->transform()
                  ->Find("GroundMap")
                  ->gameObject()
                  ->GetComponent<TilemapCollider2D>()
                  ->shapeCount(),
              0);
}

// A prefab beside a map of the same name is the one loaded; a map the Tiled loader refuses
// gives no asset and an error naming the file.
TEST(LevelMapAsset, PrefabFileWinsAndRefusedMapsLoadNothing) {
    testing_support::TempDir dir;
    engine::VirtualClock clock;
    Engine engine({.clock = &clock, .assetRoot = dir.Path()});
    dir.Write("Levels/A.prefab.json", R"({"name": "fromJson"})");
    dir.Write("Levels/A.tmx", "<map/>");
    auto a = Resources::Load<PrefabAsset>("Levels/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Root().name(), "fromJson");

    std::string bad = dir.Write("Levels/B.tmj", R"({"orientation": "isometric"})").generic_string();
    LogCapture capture;
    EXPECT_EQ(Resources::Load<PrefabAsset>("Levels/B"), nullptr);
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_EQ(capture.Lines().front().rfind(bad + ": ", 0), 0u) << capture.Lines().front();
    EXPECT_TRUE(capture.Contains("the level map is refused"));
}

}  // namespace
