/*
 * Checks how a transform's placement follows its parents, how reparenting, lookup and sibling
 * order behave, and when the stamps and watchers report a change. The stamp tests rest on a cycle:
 * reading ChainStamp arms the watchers, the next change on the way up tells them once, and they
 * stay quiet until the stamp is read again. Values that Transform keeps between reads are compared
 * with ones worked out afresh along the parent chain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineFixture {};

// The tolerance absorbs the rounding that rotations bring in, such as a cosine of 90 degrees that
// is not exactly 0.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldPlacementComposesParents) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetLocalPosition({2, 0, 0});
    parent->transform()->SetLocalRotation(QuaternionFromZ(90));
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // The parent's scale is applied first, then its rotation, then its position: (1, 0) becomes
    // (2, 0), turns to (0, 2) and moves to (2, 2).
    ExpectNear(child->transform()->position(), {2, 2, 0});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90, 1e-3);
    child->transform()->SetPosition({0, 0, 0});
    // The same steps undone: the world origin is (-2, 0) from the parent, turning back by 90
    // degrees gives (0, 2), and halving gives (0, 1).
    ExpectNear(child->transform()->localPosition(), {0, 1, 0});
    ExpectNear(child->transform()->right(), {0, 1, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 1, 0});
    // By default the world placement is kept, so the local position becomes 1 - 5 = -4 in x.
    b->transform()->SetParent(a->transform());
    ExpectNear(b->transform()->position(), {1, 1, 0});
    ExpectNear(b->transform()->localPosition(), {-4, 1, 0});
    // With false the local values are kept instead, so (-4, 1, 0) is now the world position.
    // Without a parent the object still belongs to its scene.
    b->transform()->SetParent(nullptr, false);
    ExpectNear(b->transform()->position(), {-4, 1, 0});
    EXPECT_EQ(b->scene(), a->scene());
}

TEST_F(TransformTest, FindWalksChildNamesAndSiblingOrderCanChange) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", root->transform());
    EXPECT_EQ(root->transform()->Find("a/b")->gameObject()->name(), "b");
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    EXPECT_EQ(root->transform()->GetChild(1), c->transform());
    // The order goes from a, c to c, a, which moves a to index 1 without any call on a.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(GameObject::Find("root/a/b")->name(), "b");
}

// The world stamp changes with every change that may move a transform's world matrix (its own,
// a parent's, a new parent) and with nothing else: writing the value already held keeps it.
// The chain stamp changes with every version on the way up, such writes too. The world
// rotation, scale and inverse matrix, kept as the matrix is, follow every change.
// Counts what it is told.
class CountingWatcher : public TransformWatcher {
public:
    // Set back to 0 before each change in the table test, so it counts a single change there.
    int told = 0;
    void PlacementMayHaveChanged() override { ++told; }
};

// Runs one tree through a list of changes and, after each, checks the three stamps, the watcher
// and the derived values. For every change the table says which of them must react.
TEST_F(TransformTest, StampsChangeWithEveryChangeOnTheWayUpAndOnlyThen) {
    GameObject* root = GameObject::Create("root");
    GameObject* parent = GameObject::Create("parent", root->transform());
    GameObject* child = GameObject::Create("child", parent->transform());
    GameObject* sibling = GameObject::Create("sibling", parent->transform());
    GameObject* other = GameObject::Create("other");
    Transform* t = child->transform();
    Transform* p = parent->transform();

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves;              // the world stamp changes
        bool versions;           // the chain stamp changes, and a watcher is told
        bool reparents = false;  // the hierarchy stamp changes
    };
    // The cases run in this order on the same objects, and each starts from what the earlier ones
    // left. After "a new parent", for example, the old parent is no longer above t, so moving it
    // must change nothing.
    const std::vector<Case> cases = {
        {"its own position",
         [&] {
             t->SetLocalPosition({1, 0, 0});
         },
         true, true},
        {"its own rotation", [&] { t->SetLocalRotation(QuaternionFromZ(30)); }, true, true},
        {"its own scale",
         [&] {
             t->SetLocalScale({2, 1, 1});
         },
         true, true},
        {"the parent's position",
         [&] {
             p->SetLocalPosition({0, 2, 0});
         },
         true, true},
        {"the root's rotation", [&] { root->transform()->SetLocalRotation(QuaternionFromZ(10)); },
         true, true},
        {"its own position again", [&] { t->SetLocalPosition(t->localPosition()); }, false, true},
        {"the parent's scale again", [&] { p->SetLocalScale(p->localScale()); }, false, true},
        {"the root's scale",
         [&] {
             root->transform()->SetLocalScale({1, 3, 1});
         },
         true, true},
        {"a sibling's move",
         [&] {
             sibling->transform()->SetLocalPosition({3, 0, 0});
         },
         false, false},
        {"a child's move",
         [&] {
             GameObject::Create("below", t)->transform()->SetLocalPosition({1, 1, 0});
         },
         false, false},
        {"a new parent", [&] { t->SetParent(other->transform(), false); }, true, true, true},
        {"the old parent's move",
         [&] {
             p->SetLocalPosition({5, 5, 0});
         },
         false, false},
        {"the new parent's position",
         [&] {
             other->transform()->SetPosition({0, 0, 1});
         },
         true, true},
        {"the new parent's rotation again",
         [&] { other->transform()->SetLocalRotation(other->transform()->localRotation()); }, false,
         true},
        {"the new parent's rotation",
         [&] {
             other->transform()->SetLocalEulerAngles({0, 0, 45});
         },
         true, true},
        {"minus zero for zero",
         [&] {
             // -0 compares equal to 0 but has different bits, and the case expects it to count as
             // a move. Detecting changes with a plain == on the position would fail here.
             t->SetLocalPosition({1, -0.f, 0});
         },
         true, true},
    };
    // The world rotation, worked out from scratch up the chain.
    auto freshRotation = [](const Transform* x) {
        Quaternion q = x->localRotation();
        // Each parent's rotation goes on the left, since it is applied after those below it.
        for (const Transform* up = x->parent(); up; up = up->parent()) q = up->localRotation() * q;
        return q;
    };
    auto freshScale = [](const Transform* x) {
        std::vector<const Transform*> chain;
        for (; x; x = x->parent()) chain.push_back(x);
        Vector3 scale = chain.back()->localScale();
        // Multiplies from the topmost transform down. The result is compared exactly, and float
        // products can round differently when taken in another order.
        for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) scale *= (*it)->localScale();
        return scale;
    };
    CountingWatcher watcher;
    t->Watch(watcher);
    // These reads set the starting values, and reading the chain stamp arms the watcher for the
    // first case.
    uint64_t world = t->WorldStamp(), chain = t->ChainStamp(), hierarchy = t->HierarchyStamp();
    EXPECT_EQ(t->WorldStamp(), world);
    EXPECT_EQ(t->ChainStamp(), chain);
    for (const Case& c : cases) {
        watcher.told = 0;
        c.apply();
        EXPECT_EQ(watcher.told, c.versions ? 1 : 0) << c.change;
        // Reading the chain stamp here is also what lets the watcher be told again in the next
        // case.
        const uint64_t worldAfter = t->WorldStamp(), chainAfter = t->ChainStamp();
        const uint64_t hierarchyAfter = t->HierarchyStamp();
        EXPECT_EQ(worldAfter != world, c.moves) << c.change;
        EXPECT_EQ(chainAfter != chain, c.versions) << c.change;
        EXPECT_EQ(hierarchyAfter != hierarchy, c.reparents) << c.change;
        hierarchy = hierarchyAfter;
        // A second read without a change in between must give the same stamp, otherwise anything
        // that compares stamps would see a move that never happened.
        EXPECT_EQ(t->WorldStamp(), worldAfter) << c.change << ": asked again";
        EXPECT_EQ(t->ChainStamp(), chainAfter) << c.change << ": asked again";
        const Quaternion kept = t->rotation(), fresh = freshRotation(t);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(kept[i], fresh[i], 1e-5f) << c.change;
        // Compared exactly: the kept inverse has to be the one that belongs to the current matrix,
        // not one from before the change.
        EXPECT_EQ(t->worldToLocalMatrix(), glm::inverse(t->localToWorldMatrix())) << c.change;
        EXPECT_EQ(t->lossyScale(), freshScale(t)) << c.change;
        world = worldAfter;
        chain = chainAfter;
    }
    // glm stores matrices by column, and the fourth column holds the translation.
    ExpectNear(t->position(), Vector3(t->localToWorldMatrix()[3]));
    // Takes the local watcher off before it goes out of scope, since the child is not destroyed
    // here.
    Transform::Unwatch(watcher);
}

// A watcher hears once until the chain stamp is read again, and nothing once it stops watching or
// its transform has gone.
TEST_F(TransformTest, AWatcherIsToldOncePerReadAndForgottenWithItsTransform) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    CountingWatcher first, second;
    child->transform()->Watch(first);
    child->transform()->Watch(second);
    // Arms both watchers, so that the first change after it is reported.
    child->transform()->ChainStamp();
    parent->transform()->SetLocalPosition({1, 0, 0});
    child->transform()->SetLocalPosition({2, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(first.told, 1) << "three changes before the next read";
    EXPECT_EQ(second.told, 1);

    Transform::Unwatch(first);
    EXPECT_EQ(first.watched(), nullptr);
    // Arms the remaining watcher again; without this read second would stay at 1.
    child->transform()->ChainStamp();
    parent->transform()->SetLocalPosition({3, 0, 0});
    EXPECT_EQ(first.told, 1) << "no longer watching";
    EXPECT_EQ(second.told, 2);

    // Puts first back so that both are watching when the child goes down with its parent. Each
    // must then find its watched pointer cleared.
    child->transform()->Watch(first);
    DestroyImmediate(parent);
    EXPECT_EQ(first.watched(), nullptr);
    EXPECT_EQ(second.watched(), nullptr);
    Transform::Unwatch(second);  // nothing left to take it off
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    // 270 has to come back as 270 and not as the equal angle -90, so the angles are expected in a
    // range without negatives.
    for (Vector3 e : {Vector3(0, 0, 30), Vector3(10, 20, 30), Vector3(0, 0, 270)}) {
        ExpectNear(EulerFromQuaternion(QuaternionFromEuler(e)), e);
    }
}

}  // namespace
