/*
 * Checks how prefab and scene JSON files turn into object trees: nesting and overrides, references
 * between objects, placement of copies, fault reports and caching. The PrefabTest constructor
 * writes the same five files into a temporary directory, which AssetRoot names as the place assets
 * are read from; a test may add or rewrite files there before it loads. The files fill in Probe,
 * whose defaults differ from the values in them, so a test can tell where a value came from.
 * Faults show up either in a LogCapture, which has to be open before the load, or in the list that
 * ValidatePrefabFile returns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A component with one field of each kind the prefabs use.
class Probe : public Component {
public:
    // The files set 5 or 7, so a 1 after loading means that no usable value was given.
    int count = 1;
    float speed = 2.5f;
    bool armed = false;
    std::string label = "none";
    Vector2 offset{0, 0};
    Color tint;
    Ref<GameObject> target;
    Ref<Probe> buddy;
    std::vector<Ref<Transform>> route;
    // Tells a running copy from a template: it stays false as long as nothing calls Awake.
    bool awoke = false;
    void Awake() override { awoke = true; }
};

// The strings are the keys the JSON files use. A key without an entry here is reported as an
// unknown field, as 'bogus' is below. The object is built during static initialisation, so the
// type is registered before a test body loads a file that names it.
const ComponentRegistration<Probe> kProbe("Probe", [](auto& t) {
    t.Field("count", &Probe::count);
    t.Field("speed", &Probe::speed);
    t.Field("armed", &Probe::armed);
    t.Field("label", &Probe::label);
    t.Field("offset", &Probe::offset);
    t.Field("tint", &Probe::tint);
    t.Field("target", &Probe::target);
    t.Field("buddy", &Probe::buddy);
    t.Field("route", &Probe::route);
});

class PrefabTest : public testing_support::EngineFixture {
protected:
    PrefabTest() {
        // Used alone and nested twice in row. The sprite's height of 0.5 is what the placement
        // test reads back.
        dir.Write("Things/coin.prefab.json", R"({
            "name": "coin", "tag": "Untagged",
            "components": [{"type": "Probe", "count": 5, "label": "coin"}],
            "children": [{"name": "sprite", "transform": {"position": [0, 0.5]}}]
        })");
        // References are paths from the row's root: "left/sprite" gives the object itself, "right"
        // gives the Probe on that object because buddy is a Ref<Probe>, and "." is the root. The
        // right instance changes its nested coin in two ways: a component entry of a type the coin
        // already has, and an override keyed by the child's name.
        dir.Write("Things/row.prefab.json", R"({
            "name": "row",
            "components": [{"type": "Probe", "target": "left/sprite", "buddy": "right",
                            "route": ["left", "right", "."], "tint": "#FF000080",
                            "offset": [1, 2]}],
            "children": [
                {"name": "left", "prefab": "Things/coin", "transform": {"position": [-1, 0]}},
                {"name": "right", "prefab": "Things/coin", "transform": {"position": [1, 0]},
                 "components": [{"type": "Probe", "count": 7}],
                 "overrides": {"sprite": {"active": false}}}
            ]
        })");
        // Names its own path as the prefab it nests, so following it without a check would never
        // end.
        dir.Write("Things/loop.prefab.json", R"({"name": "loop", "prefab": "Things/loop"})");
        // Cut off inside the component list, so the parser itself fails. The next file parses, and
        // its faults lie in the content.
        dir.Write("Things/broken.prefab.json", R"({"name": "broken", "components": [)");
        // Holds four separate faults: an unknown type, text for a number, an unknown field and a
        // reference to a child that is not there. One load has to report them all.
        dir.Write("Things/faulty.prefab.json", R"({
            "name": "faulty",
            "components": [{"type": "Nope"}, {"type": "Probe", "count": "many", "bogus": 1,
                            "target": "missing/child"}]
        })");
    }
    // dir is built after the base fixture's constructor has run, and a virtual call made in that
    // constructor would not reach this override, so the root can be asked for only once the base
    // is complete.
    std::filesystem::path AssetRoot() const override { return dir.Path(); }
    testing_support::TempDir dir;
};

// Both children nest the same coin, but only the right one alters it, so the left shows what the
// coin brings by itself and that a change to one instance does not spill into the other.
TEST_F(PrefabTest, NestedPrefabsMergeOverridesAndKeepTemplateDefaults) {
    auto row = Resources::Load<PrefabAsset>("Things/row");
    ASSERT_TRUE(row);
    GameObject& root = row->Root();
    Transform* left = root.transform()->Find("left");
    Transform* right = root.transform()->Find("right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->GetComponent<Probe>()->count, 5) << "nested prefab's own value";
    EXPECT_EQ(left->GetComponent<Probe>()->label, "coin");
    // The entry for right names only count. It is laid over the coin's Probe, so count goes from 5
    // to 7 while label keeps "coin", and the object still has a single Probe.
    EXPECT_EQ(right->GetComponent<Probe>()->count, 7) << "the instance's override";
    EXPECT_EQ(right->GetComponent<Probe>()->label, "coin") << "unchanged fields stay";
    EXPECT_EQ(right->gameObject()->GetComponents<Probe>().size(), 1u) << "merged, not added";
    EXPECT_FALSE(right->Find("sprite")->gameObject()->activeSelf());
    EXPECT_TRUE(left->Find("sprite")->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(left->localPosition().x, -1);
    EXPECT_FALSE(root.GetComponent<Probe>()->awoke) << "a template never runs";
}

// Two copies are made so that a reference left pointing into the template, or into the other copy,
// would be noticed. Each reference is compared with what Find returns inside its own copy.
TEST_F(PrefabTest, InstantiatedReferencesPointIntoTheCopy) {
    auto row = Resources::Load<PrefabAsset>("Things/row");
    GameObject* a = Instantiate(row->Root());
    GameObject* b = Instantiate(row->Root());
    for (GameObject* copy : {a, b}) {
        Probe* p = copy->GetComponent<Probe>();
        ASSERT_TRUE(p->awoke);
        EXPECT_EQ(p->target.Get(), copy->transform()->Find("left/sprite")->gameObject());
        EXPECT_EQ(p->buddy.Get(), copy->transform()->Find("right")->GetComponent<Probe>());
        ASSERT_EQ(p->route.size(), 3u);
        EXPECT_EQ(p->route[0].Get(), copy->transform()->Find("left"));
        EXPECT_EQ(p->route[2].Get(), copy->transform());
        // The last pair of "#FF000080" is the alpha: hexadecimal 80 is 128, out of 255.
        EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.f);
        EXPECT_FLOAT_EQ(p->offset.y, 2);
    }
    EXPECT_NE(a->GetComponent<Probe>()->target.Get(), b->GetComponent<Probe>()->target.Get());
}

// The holder stands at x = 10, so the x of each copy shows whether its placement was read as local
// to the holder or as a place in the world.
TEST_F(PrefabTest, InstantiateUnderAParentKeepsLocalOrWorldPlacement) {
    auto coin = Resources::Load<PrefabAsset>("Things/coin");
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10, 0, 0});
    // Indexing the pointer with [0] is the same as dereferencing it, which gives the reference
    // Instantiate takes. The sprite's own placement (0, 0.5) is kept as local, so under the holder
    // it ends up at (10, 0.5).
    GameObject* local =
        Instantiate(coin->Root().transform()->Find("sprite")->gameObject()[0], holder->transform());
    EXPECT_FLOAT_EQ(local->transform()->position().x, 10);
    EXPECT_FLOAT_EQ(local->transform()->position().y, 0.5f);
    // With true the copy keeps the world placement of its source. The source already stands at x =
    // 10, and the copy stays there instead of moving to 20 by adding the holder's offset again.
    GameObject* world = Instantiate(*local, holder->transform(), true);
    EXPECT_FLOAT_EQ(world->transform()->position().x, 10);
    // An explicit position and rotation are meant in the world even when a parent is given: x is
    // 3, not 13, although the holder becomes the parent.
    GameObject* placed =
        Instantiate(*local, Vector3(3, 4, 0), QuaternionFromZ(90), holder->transform());
    EXPECT_FLOAT_EQ(placed->transform()->position().x, 3);
    EXPECT_NEAR(placed->transform()->eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(placed->transform()->parent(), holder->transform());
}

TEST_F(PrefabTest, MalformedAndFaultyPrefabsAreReportedNotFatal) {
    // One capture spans every load in this test and keeps the earlier messages, so each check
    // looks for text that belongs to its own file or fault.
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Things/broken"));
    EXPECT_TRUE(capture.Contains("broken.prefab.json"));
    EXPECT_TRUE(capture.Contains("is not valid JSON"));
    EXPECT_FALSE(Resources::Load<PrefabAsset>("Things/absent"));
    EXPECT_TRUE(capture.Contains("Things/absent"));

    auto faulty = Resources::Load<PrefabAsset>("Things/faulty");
    ASSERT_TRUE(faulty) << "field faults leave defaults in place";
    // "many" cannot fill an int, so the default stays. The unknown type listed before the Probe
    // does not keep the Probe from being added.
    EXPECT_EQ(faulty->Root().GetComponent<Probe>()->count, 1);
    EXPECT_TRUE(capture.Contains("unknown component type 'Nope'"));
    EXPECT_TRUE(capture.Contains("Probe.count: expected a number"));
    EXPECT_TRUE(capture.Contains("Probe has no field 'bogus'"));
    EXPECT_TRUE(capture.Contains("reference 'missing/child' names no object"));

    // Getting past this call at all shows that the nesting was stopped; the log then has to say
    // why.
    auto loop = Resources::Load<PrefabAsset>("Things/loop");
    EXPECT_TRUE(capture.Contains("nests itself"));
}

// A scene whose objects nest `depth` levels deep, each named "n".
std::string DeepScene(int depth) {
    // Opens every level first and then closes them, with the last "]}" ending the outer object. A
    // depth of 1 gives {"objects": [{"name": "n", "children": []}]}. Each level adds an object and
    // an array, so depth 45 nests 2 * 45 + 2 = 92 deep as JSON.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Counts the object itself, so one without children has depth 1. It recurses once per level and
// suits trees that were already cut to the limit.
int TreeDepth(const GameObject& go) {
    int deepest = 0;
    for (const auto& child : go.children()) deepest = std::max(deepest, TreeDepth(*child));
    return deepest + 1;
}

// Each case is a file with one bad value. Validation has to hand the fault back as text with the
// file and the node in it, and must not throw, whatever JSON type stands where a name or number
// belongs.
TEST_F(PrefabTest, WrongTypesAndHugeNumbersAreReportedPerField) {
    // The numbers are picked by what they overflow. 1e300 fits a double but not a float, and 1e12
    // does not fit a 32-bit int. 4294967296 is 2 to the 32nd and turns into 0 when cut to 32 bits,
    // so a range check made after narrowing would miss it. 1e400 does not even fit a double, so
    // the parser rejects the whole file instead of a single field.
    struct Case {
        const char* name;
        const char* json;
        const char* fault;
    } cases[] = {
        {"numbertype", R"({"name": "a", "components": [{"type": 7, "count": 2}]})",
         "node 'a': a component needs a 'type' naming its class"},
        {"hugevector", R"({"name": "a", "components": [{"type": "Probe", "offset": [1, 1e300]}]})",
         "node 'a': Probe.offset: out of range"},
        {"overflow", R"({"name": "a", "transform": {"position": [1e400, 0]}})",
         "is not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"hugecount", R"({"name": "a", "components": [{"type": "Probe", "count": 1e12}]})",
         "node 'a': Probe.count: out of range"},
        {"hugescale", R"({"name": "a", "transform": {"scale": 1e300}})",
         "node 'a': transform scale: out of range"},
        {"hugerotation", R"({"name": "a", "transform": {"rotation": -1e300}})",
         "node 'a': transform rotation: out of range"},
        {"hugelayer", R"({"name": "a", "layer": 4294967296})",
         "node 'a': unknown layer 4294967296"},
        {"hugeenum",
         R"({"name": "a", "components": [{"type": "Canvas", "renderMode": 4294967296}]})",
         "node 'a': Canvas.renderMode: value 4294967296 out of range"},
        {"hugepadding",
         R"({"name": "a", "components": [{"type": "HorizontalLayoutGroup",
                                           "padding": {"left": 1, "top": -1e300}}]})",
         "node 'a': HorizontalLayoutGroup.padding: top: out of range"},
        {"typedmerge",
         R"({"name": "a", "prefab": "Things/coin", "components": [{"type": [1], "count": 3}]})",
         "node 'a': a component needs a 'type' naming its class"},
        {"typedchildname",
         R"({"name": "a", "children": [{"name": 5}, {"name": "b"}],
             "overrides": {"b": {"active": false}}})",
         "node 'a/?': 'name' must be a text"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("Hostile/") + c.name;
        dir.Write(path + ".prefab.json", c.json);
        std::vector<std::string> errors;
        // The path goes in without its extension. The second argument is false for a prefab and
        // true for a scene.
        ASSERT_NO_THROW(errors = ValidatePrefabFile(path, false)) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        // Only the first error is compared, so the expected fault must come before any other the
        // file causes.
        EXPECT_NE(errors[0].find(path + ".prefab.json: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << c.name << ": " << errors[0];
    }
    LogCapture capture;
    // Validation only reports; loading the same file shows what remains of it. The entry with the
    // numeric type is dropped whole, so its count reaches no component.
    auto typed = Resources::Load<PrefabAsset>("Hostile/numbertype");
    ASSERT_TRUE(typed) << "a bad component leaves the object in place";
    EXPECT_EQ(typed->Root().GetComponent<Probe>(), nullptr);
}

TEST_F(PrefabTest, DeepScenesAreRefusedOrCutWithAnError) {
    // 50,000 levels once overflowed the stack; the file is now refused as a whole.
    dir.Write("Scenes/Abyss.scene.json", DeepScene(50000));
    std::vector<std::string> errors = ValidatePrefabFile("Scenes/Abyss", true);
    // Exactly one error means the depth is reported once for the file and not again for each
    // level.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Abyss.scene.json: nests arrays and objects deeper than"),
              std::string::npos)
        << errors[0];

    // A tree within the JSON limit but deeper than an object tree may go is cut at the limit.
    dir.Write("Scenes/Deep.scene.json", DeepScene(45));
    // 45 object levels are 92 levels of JSON, which the parser still accepts, so this time the
    // limit on the object tree is the one that answers.
    errors = ValidatePrefabFile("Scenes/Deep", true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("objects nest deeper than 40 levels"), std::string::npos) << errors[0];
    LogCapture capture;
    // Takes the bare scene name, whereas validation takes the path with its folder.
    std::vector<std::unique_ptr<GameObject>> roots = BuildSceneObjects("Deep");
    ASSERT_EQ(roots.size(), 1u);
    // The holder is level 1 and the root level 2, so the deepest object kept, at level 40, is the
    // 39th counted from the root.
    EXPECT_EQ(TreeDepth(*roots[0]), 39) << "40 levels with the scene's holder above the roots";
    EXPECT_TRUE(capture.Contains("objects nest deeper than 40 levels"));
}

TEST_F(PrefabTest, AssetPathsCannotLeaveTheRoot) {
    LogCapture capture;
    // One path climbs out with "..", the other is absolute. Neither yields an asset.
    EXPECT_FALSE(Resources::Load<TextAsset>("../etc/passwd"));
    EXPECT_FALSE(Resources::Load<TextAsset>("/etc/passwd"));
    EXPECT_TRUE(capture.Contains("not a valid asset path"));
}

TEST_F(PrefabTest, CacheIsReleasedWhenUnused) {
    {
        // The inner block limits how long coin is held. While it is, UnloadUnusedAssets must keep
        // the entry; once the block ends nothing outside the cache refers to it and the same call
        // drops it.
        auto coin = Resources::Load<PrefabAsset>("Things/coin");
        EXPECT_EQ(Resources::Load<PrefabAsset>("Things/coin"), coin) << "cached";
        Resources::UnloadUnusedAssets();
        EXPECT_EQ(Resources::CachedCount(), 1u);
    }
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

// A nested file is parsed once while its document stays cached: a changed file shows only after
// the path is unloaded, or after every unused asset is let go.
TEST_F(PrefabTest, NestedPrefabDocumentsAreCachedUntilUnloaded) {
    // Unloads the row first, since a cached row would come back as it was built before. The coin's
    // document is left alone on purpose, because its caching is what is being tested. Returns -1
    // when the row, its left child or the Probe is missing.
    auto coinCount = [] {
        Resources::Unload("Things/row");
        auto row = Resources::Load<PrefabAsset>("Things/row");
        Transform* left = row ? row->Root().transform()->Find("left") : nullptr;
        Probe* probe = left ? left->gameObject()->GetComponent<Probe>() : nullptr;
        return probe ? probe->count : -1;
    };
    ASSERT_EQ(coinCount(), 5);
    // Rewrites the file and leaves the cache untouched, so the new count shows only after
    // something makes the coin be read again.
    auto changeCoin = [&](int count) {
        dir.Write("Things/coin.prefab.json",
                  R"({"name": "coin", "components": [{"type": "Probe", "count": )" +
                      std::to_string(count) + "}]}");
    };
    changeCoin(8);
    EXPECT_EQ(coinCount(), 5) << "the parsed document is reused";
    Resources::Unload("Things/coin");
    EXPECT_EQ(coinCount(), 8);

    changeCoin(9);
    Resources::Unload("Things/row");
    // The coin is not named this time. With the row unloaded its document is unused, so this call
    // must let it go, and the next build reads 9.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(coinCount(), 9);

    // A broken nested file is reported wherever it is nested, from its cached fault too.
    dir.Write("Things/coin.prefab.json", R"({"name": "coin",)");
    Resources::Unload("Things/coin");
    // The first pass parses the broken file and the second meets the fault kept from the first.
    // Each pass has its own capture, so the message must be logged both times.
    for (int i = 0; i < 2; ++i) {
        LogCapture capture;
        EXPECT_EQ(coinCount(), -1) << "built without the coin";
        EXPECT_TRUE(capture.Contains("prefab 'Things/coin': is not valid JSON")) << i;
    }
}

TEST_F(PrefabTest, ScenesAreBuiltFromSceneFiles) {
    // The slash in "/b" starts the path at the top of the scene. It is needed because b stands
    // beside a, not below it.
    dir.Write("Scenes/Demo.scene.json", R"({"objects": [
        {"name": "a", "components": [{"type": "Probe", "target": "/b"}]},
        {"name": "b", "active": false}
    ]})");
    SceneManager::LoadScene("Demo");
    // No frame is stepped between the load and this lookup, so the scene's objects must already be
    // in place and awake when LoadScene returns.
    GameObject* a = GameObject::Find("a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->GetComponent<Probe>()->awoke);
    EXPECT_EQ(GameObject::Find("b"), nullptr) << "inactive objects are not found";
    // Being inactive hides b from Find but does not keep a reference in the file from reaching it.
    ASSERT_TRUE(a->GetComponent<Probe>()->target);
    EXPECT_EQ(a->GetComponent<Probe>()->target->name(), "b");
}

}  // namespace
