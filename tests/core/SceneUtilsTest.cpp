/*
 * Checks object lookup, prefab spawning, child handling, angle conversion, click throttling and
 * language names in TolvikUtils and QxUtils. The scene tests build small hierarchies by hand or
 * from a prefab in a temporary folder served as the asset root. The geometry and language tests
 * are plain tables and need no engine fixture. In the click tests the order of calls matters,
 * because an accepted click sets the moment from which the next one is measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/QxUtils.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Device.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace slingball;

namespace {

// Has no behaviour; the tests only need a component type whose presence can be looked up.
class Marker : public Component {};
// Being at namespace scope, this is set up before main starts running the tests that add a Marker.
const ComponentRegistration<Marker> kMarker("SceneUtilsMarker");

class SceneUtilsTest : public testing_support::EngineFixture {
protected:
    // Runs before SetUp, so the files exist when the engine is set up. The text file is there to
    // show that a file of that name is not enough to spawn from.
    SceneUtilsTest() {
        dir.Write("Things/box.prefab.json",
                  R"({"name": "box", "transform": {"position": [1, 2, 0], "scale": [2, 2, 1]},
                      "children": [{"name": "lid"}]})");
        dir.Write("Things/text.txt", "not a template");
    }
    std::filesystem::path AssetRoot() const override { return dir.Path(); }

    // The parent is dereferenced without a check and must not be null.
    static GameObject* Child(GameObject* parent, const char* name) {
        return GameObject::Create(name, parent->transform());
    }

    testing_support::TempDir dir;
};

TEST_F(SceneUtilsTest, FindByNameLooksAtEachLevelBeforeGoingDeeper) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child(root, "a");
    // The name x now occurs at root/a/inner/x and, one level higher, at root/b/x. The search looks
    // at the direct children and then finishes one child's whole subtree before the next, so it is
    // not breadth-first over the tree and finds the deeper one in a first.
    GameObject* deepInA = Child(Child(a, "inner"), "x");
    GameObject* b = Child(root, "b");
    GameObject* inB = Child(b, "x");

    // A match deep inside an earlier child wins over one inside a later child.
    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(root, "x"), deepInA);
    // A direct child with the name wins over everything deeper.
    GameObject* direct = Child(root, "x");
    // The direct child was added last and still wins, so sibling order matters only once no direct
    // child matches.
    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(root, "x"), direct);
    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(b, "x"), inB);
    // Paths work at every level.
    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(root, "inner/x"), deepInA);
    // This variant follows the path from the given object only. It does not descend in search of
    // the first part, which is why "inner" alone finds nothing.
    EXPECT_EQ(TolvikUtils::FindObjectByName(root, "a/inner/x"), deepInA);
    EXPECT_EQ(TolvikUtils::FindObjectByName(root, "inner"), nullptr);  // not a direct child

    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(root, "nothing"), nullptr);
    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(nullptr, "x"), nullptr);
    EXPECT_EQ(TolvikUtils::FindObjectByName(nullptr, "x"), nullptr);
    EXPECT_EQ(TolvikUtils::FindObjectByName(root, ""), nullptr);
}

TEST_F(SceneUtilsTest, QxFindComparesNamesOnly) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child(root, "a");
    GameObject* deep = Child(Child(a, "inner"), "x");
    GameObject* direct = Child(root, "x");
    EXPECT_EQ(QxUtils::FindObjectByNameInAllChildren(root, "x"), direct);
    EXPECT_EQ(QxUtils::FindObjectByNameInAllChildren(a, "x"), deep);
    // A slash has no meaning here: the whole text is compared with each name, and no object is
    // called "inner/x". The TolvikUtils search finds the same text as a path.
    EXPECT_EQ(QxUtils::FindObjectByNameInAllChildren(root, "inner/x"), nullptr);
    EXPECT_EQ(QxUtils::FindObjectByNameInAllChildren(nullptr, "x"), nullptr);
    deep->AddComponent<Marker>();
    // The search starts at a because the x directly under root would be found first from there,
    // and it has no Marker.
    EXPECT_NE(QxUtils::FindComponent<Marker>(a, "x"), nullptr);
}

TEST_F(SceneUtilsTest, FindObjectAndFindComponent) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* label = Child(Child(canvas, "panel"), "label");
    label->AddComponent<Marker>();
    EXPECT_EQ(TolvikUtils::FindObject("Canvas", "label"), label);
    EXPECT_EQ(TolvikUtils::FindObject("NoCanvas", "label"), nullptr);
    EXPECT_EQ(TolvikUtils::FindObject(canvas, "label"), label);
    // The cast selects the overload that takes an object, since a bare nullptr could also convert
    // to the one that takes a name.
    EXPECT_EQ(TolvikUtils::FindObject(static_cast<GameObject*>(nullptr), "label"), nullptr);
    EXPECT_EQ(TolvikUtils::FindComponent<Marker>(canvas, "label"), label->GetComponent<Marker>());
    // The panel exists but carries no Marker, while "missing" does not exist. Both give null, so a
    // caller cannot tell the two cases apart.
    EXPECT_EQ(TolvikUtils::FindComponent<Marker>(canvas, "panel"), nullptr);
    EXPECT_EQ(TolvikUtils::FindComponent<Marker>(canvas, "missing"), nullptr);
}

TEST_F(SceneUtilsTest, TemplatesAreSpawnedAtTheRootUnderAParentOrAtAPlace) {
    GameObject* atRoot = TolvikUtils::InstantiateTemplate("Things/box");
    ASSERT_NE(atRoot, nullptr);
    EXPECT_EQ(atRoot->parent(), nullptr);
    EXPECT_NE(atRoot->transform()->Find("lid"), nullptr);

    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* child = TolvikUtils::InstantiateTemplate("Things/box", parent->transform());
    EXPECT_EQ(child->parent(), parent);
    // Under a parent the prefab's position is kept as the local one, so x is 1 locally and 11 in
    // the world. The pool's CreatePool does the opposite and keeps the world position.
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 1);
    EXPECT_FLOAT_EQ(child->transform()->localScale().x, 2);

    // A position given by the caller is a world position: with the parent at x = 10, a world x of
    // 5 means a local x of -5.
    GameObject* placed = TolvikUtils::InstantiateTemplate("Things/box", Vector3(5, 6, 0),
                                                          QuaternionFromZ(90), parent->transform());
    EXPECT_EQ(placed->parent(), parent);
    EXPECT_NEAR(placed->transform()->position().x, 5, 1e-4);
    EXPECT_NEAR(placed->transform()->position().y, 6, 1e-4);

    LogCapture capture;
    EXPECT_EQ(TolvikUtils::InstantiateTemplate("Things/missing"), nullptr);
    // Things/text.txt exists, but it does not count as a prefab, so the result is null just as for
    // a missing path.
    EXPECT_EQ(TolvikUtils::InstantiateTemplate("Things/text", parent->transform()), nullptr);
    EXPECT_EQ(QxUtils::Instantiate("Things/missing", parent->transform()), nullptr);
    EXPECT_EQ(QxUtils::Instantiate("Things/box", parent->transform())->parent(), parent);
}

TEST_F(SceneUtilsTest, ShowingHidingAndClearingChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child(root, "a");
    GameObject* b = Child(root, "b");
    GameObject* hidden = Child(root, "hidden");
    // Inactive before the clearing starts, so the empty list at the end shows that hidden children
    // are removed too.
    hidden->SetActive(false);

    TolvikUtils::SetActive(nullptr, true);  // nothing happens
    TolvikUtils::SetActive(a, false);
    EXPECT_FALSE(a->activeSelf());
    TolvikUtils::SetActive(a, true);
    EXPECT_TRUE(a->activeSelf());

    TolvikUtils::DisableAllChildren(root);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Only the children's own flags change; the object passed in stays active.
    EXPECT_TRUE(root->activeSelf());

    TolvikUtils::DestoryAllChildren(root);
    // Gives the engine a frame to carry out the removals before the children are counted.
    Step();
    EXPECT_TRUE(root->children().empty());
    TolvikUtils::DisableAllChildren(nullptr);
    TolvikUtils::DestoryAllChildren(nullptr);
}

TEST_F(SceneUtilsTest, ResetTransformAndAddChild) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetLayer(5);
    parent->transform()->SetPosition({3, 4, 0});
    GameObject* child = GameObject::Create("child");
    // Position, scale and rotation all start away from their defaults, so a part that was not
    // reset would show.
    child->transform()->SetPosition({9, 9, 9});
    child->transform()->SetLocalScale({3, 3, 3});
    child->transform()->SetLocalRotation(QuaternionFromZ(45));

    EXPECT_EQ(TolvikUtils::AddChild(parent, child, false), child);
    EXPECT_EQ(child->parent(), parent);
    // With false the child keeps its own layer 0, although the parent is on layer 5. Passing true,
    // as for the second object, copies the parent's layer.
    EXPECT_EQ(child->layer(), 0);
    EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(child->transform()->localScale(), Vector3(1, 1, 1));
    // A w of 1 is no rotation at all; the 45 degrees set before would give about 0.924.
    EXPECT_NEAR(child->transform()->localRotation().w, 1, 1e-6);
    // A local position of zero puts the child exactly on its parent, at world x = 3.
    EXPECT_FLOAT_EQ(child->transform()->position().x, 3);

    GameObject* other = GameObject::Create("other");
    TolvikUtils::AddChild(parent, other, true);
    EXPECT_EQ(other->layer(), 5);
    EXPECT_EQ(TolvikUtils::AddChild(parent, nullptr, true), nullptr);
}

TEST_F(SceneUtilsTest, AddMissingComponentAddsOnlyOnce) {
    GameObject* go = GameObject::Create("go");
    Marker* first = TolvikUtils::AddMissingComponent<Marker>(go);
    ASSERT_NE(first, nullptr);
    // The second call returns the component that is already there, so repeated calls are harmless
    // to the count.
    EXPECT_EQ(TolvikUtils::AddMissingComponent<Marker>(go), first);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
    EXPECT_EQ(TolvikUtils::AddMissingComponent<Marker>(nullptr), nullptr);
}

// Used in both directions: one test feeds the direction in and expects the degrees, the other does
// the reverse.
struct AngleCase {
    Vector2 direction;
    float degrees;
};

TEST(GeometryTest, Vector2ToAngleIsTheTurnFromTheDirectionToPlusX) {
    // The sign is the reverse of the usual counter-clockwise angle: up, (0, 1), gives -90 and (1,
    // 1) gives -45. Directions along minus x give +180, not -180, and the zero vector gives 0.
    const AngleCase cases[] = {
        {{0, 1}, -90},   {{-1, 0}, 180}, {{1, 0}, 0},    {{0, -1}, 90}, {{1, 1}, -45},
        {{-1, -1}, 135}, {{0, 0}, 0},    {{-3, 0}, 180}, {{2, 0}, 0},   {{-1, 1}, -135},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TolvikUtils::Vector2ToAngle(c.direction), c.degrees, 1e-3)
            << c.direction.x << ", " << c.direction.y;
}

TEST(GeometryTest, AngleToVector2IsTheUnitVectorAtTheAngle) {
    // Here angles grow counter-clockwise, so the two functions are not inverses of each other: 90
    // degrees gives (0, 1), and Vector2ToAngle turns that back into -90.
    const AngleCase cases[] = {{{1, 0}, 0},
                               {{0, 1}, 90},
                               {{-1, 0}, 180},
                               {{0, -1}, -90},
                               {{0.70710678f, 0.70710678f}, 45}};
    for (const auto& c : cases) {
        Vector2 v = TolvikUtils::AngleToVector2(c.degrees);
        // The tolerance is needed because the cosine of 90 degrees does not come out as exactly 0
        // in floating point.
        EXPECT_NEAR(v.x, c.direction.x, 1e-6) << c.degrees;
        EXPECT_NEAR(v.y, c.direction.y, 1e-6) << c.degrees;
    }
}

TEST_F(SceneUtilsTest, CanClickDoesNotExtendTheWaitOnRejectedClicks) {
    EXPECT_TRUE(TolvikUtils::CanClick("x", 0.5f));  // 0 s
    RunFor(0.3);
    EXPECT_FALSE(TolvikUtils::CanClick("x", 0.5f));  // 0.3 s
    EXPECT_TRUE(TolvikUtils::CanClick("y", 0.5f));   // another key is apart
    RunFor(0.3);
    // Had the rejected click at 0.3 s restarted the wait, only 0.3 s would have passed by now and
    // this click would be refused.
    EXPECT_TRUE(TolvikUtils::CanClick("x", 0.5f));   // 0.6 s: measured from 0 s
    EXPECT_FALSE(TolvikUtils::CanClick("x", 0.5f));  // the accepted click moved the time
}

TEST_F(SceneUtilsTest, CanClickRunsOnRealTimeAndTheDefaultKey) {
    // With game time stopped, the wait of 0.5 s can only run out if it is measured on a clock that
    // ignores the time scale.
    Time::SetTimeScale(0);
    EXPECT_TRUE(TolvikUtils::CanClick(0.5f));
    EXPECT_FALSE(TolvikUtils::CanClick(0.5f));
    RunFor(0.6);
    EXPECT_TRUE(TolvikUtils::CanClick("_default_", 0.5f));
    // Put back here, since this fixture has no TearDown of its own that would do it.
    Time::SetTimeScale(1);
}

struct LanguageCase {
    const char* device;
    const char* expected;
};

TEST(LanguageTest, SimplifiedChineseIsChineseAndOtherNamesPassThrough) {
    // Case is ignored and the result is in lower case: "German" comes back as "german", so names
    // do not pass through unchanged. Only the simplified form is shortened to "chinese"; the
    // traditional one keeps its full name.
    const LanguageCase cases[] = {
        {"chinesesimplified", "chinese"}, {"chinese", "chinese"},
        {"ChineseSimplified", "chinese"}, {"chinesetraditional", "chinesetraditional"},
        {"english", "english"},           {"German", "german"}};
    for (const auto& c : cases) {
        Device::SetLanguage(c.device);
        EXPECT_EQ(QxUtils::GetLanguage(), c.expected) << c.device;
        EXPECT_EQ(TolvikUtils::GetLanguage(), c.expected) << c.device;
    }
    // The language was set through static calls, so without this the last case, "German", would
    // still be in force for later tests.
    Device::Reset();
}

}  // namespace
