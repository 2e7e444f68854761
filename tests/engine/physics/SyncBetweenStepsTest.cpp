// What a query between two steps sees: the world brings up to date only what may have changed
// since the last sync, so every kind of change must reach it without a step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::Vector2;

// A square of half size `half` that the world is not told about when `half` changes: it
// reads the geometry at every sync.
class UntoldSquare : public Collider2D {
public:
    // The test writes this field directly and no setter runs, so GeometryHash is the one place
    // where a new value shows. At 0.5 the square ends half a unit from its centre; at 3.5 it
    // covers a point 3 units away.
    float half = 0.5f;

protected:
    void DescribeShapes(engine::ShapeList& shapes) const override {
        shapes.AddPolygon({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
    }
    // Covers the one value DescribeShapes reads. A field added to the shape must be hashed here
    // too, or two different shapes would give the same hash and the change would go unnoticed.
    uint64_t GeometryHash() const override { return HashFloats({half}); }
};

class SyncBetweenStepsTest : public PhysicsTest {
protected:
    // The position is set after the parent is given and counts in world space: a child made at x =
    // 20 under a parent at x = 20 stands at 20, not 40.
    static GameObject* At(const std::string& name, Vector2 at,
                          engine::Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition({at.x, at.y, 0});
        return go;
    }
    // The mask has all bits set, so no layer is filtered out; the result is null where nothing
    // covers the point.
    static Collider2D* Hit(Vector2 point) { return Physics2D::OverlapPoint(point, ~0u); }
};

// Each case runs the same course: build, step, check the starting state, change, then query with
// no step in between. The query itself has to trigger the sync.
TEST_F(SyncBetweenStepsTest, AQueryAfterAChangeSeesItWithoutAStep) {
    struct Case {
        const char* change;
        // Builds the collider around `at`; the change follows a step.
        std::function<Collider2D*(Vector2 at)> build;
        std::function<void(Collider2D&)> apply;
    };
    auto box = [](GameObject* go) { return go->AddComponent<engine::BoxCollider2D>(); };
    // Returns the collider of the child, not of the body, so the cases that use it reach the body
    // through the transform's parent.
    auto bodyWithChild = [box](Vector2 at) {
        GameObject* body = At("body", at);
        body->AddComponent<Rigidbody2D>();
        return box(At("part", at, body->transform()));
    };
    auto moveBy = [](engine::Transform* t, float dx) {
        t->SetPosition(t->position() + engine::Vector3(dx, 0, 0));
    };
    // Each change brings the collider over the point 3 units right of where it was built.
    const std::vector<Case> cases = {
        {"a static collider's transform", [&](Vector2 at) { return box(At("box", at)); },
         [&](Collider2D& c) { moveBy(c.transform(), 3); }},
        {"the parent of a static collider",
         [&](Vector2 at) { return box(At("box", at, At("parent", at)->transform())); },
         [&](Collider2D& c) { moveBy(c.transform()->parent(), 3); }},
        {"a body moved by its transform",
         [&](Vector2 at) {
             GameObject* go = At("body", at);
             go->AddComponent<Rigidbody2D>();
             return box(go);
         },
         [&](Collider2D& c) { moveBy(c.transform(), 3); }},
        {"a body carrying a collider on a child, the child set to where it was", bodyWithChild,
         [&](Collider2D& c) {
             // The order matters: the child's write comes after the body's move and changes
             // nothing by itself, yet the query must still see the move made above it.
             moveBy(c.transform()->parent(), 3);
             c.transform()->SetLocalPosition(c.transform()->localPosition());
         }},
        {"a collider on a child of a body, moved on the body", bodyWithChild,
         [&](Collider2D& c) {
             // The child was built on the spot of its body, so its local position was zero and
             // this puts it 3 units to the right while the body stays.
             c.transform()->SetLocalPosition({3, 0, 0});
         }},
        {"a box's size", [&](Vector2 at) { return box(At("box", at)); },
         [&](Collider2D& c) {
             // A width of 7 reaches 3.5 to each side of an unmoved centre, which takes in the
             // point 3 units away.
             static_cast<engine::BoxCollider2D&>(c).SetSize({7, 1});
         }},
        {"a circle's radius",
         [&](Vector2 at) { return At("circle", at)->AddComponent<engine::CircleCollider2D>(); },
         [&](Collider2D& c) { static_cast<engine::CircleCollider2D&>(c).SetRadius(3.5f); }},
        {"an offset", [&](Vector2 at) { return box(At("box", at)); },
         [&](Collider2D& c) {
             // Moves the shape and leaves the transform as it was, so a sync that looked at
             // transforms alone would miss it.
             c.SetOffset({3, 0});
         }},
        {"geometry the world is not told about",
         [&](Vector2 at) { return At("square", at)->AddComponent<UntoldSquare>(); },
         [&](Collider2D& c) { static_cast<UntoldSquare&>(c).half = 3.5f; }},
        {"a new parent with a body",
         [&](Vector2 at) {
             // The body waits at the target point, and the box starts outside it as a static
             // collider.
             At("carrier", at + Vector2(3, 0))->AddComponent<Rigidbody2D>();
             return box(At("box", at));
         },
         [&](Collider2D& c) {
             // Found by name, which works because no other case makes an object called carrier.
             // The zero local position then sets the box on the carrier, over the target.
             c.transform()->SetParent(GameObject::Find("carrier")->transform(), false);
             c.transform()->SetLocalPosition({0, 0, 0});
         }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const Vector2 at(x, 0), target = at + Vector2(3, 0);
        // Cases stand at x = 0, 20, 40 and so on. The widest shape reaches 3.5 units, so
        // neighbours cannot answer each other's queries.
        x += 20;
        Collider2D* collider = c.build(at);
        Steps(1);
        // These two checks make the last one meaningful: the collider is known to the world at its
        // old place and the target is still free, so a later hit there comes from the change.
        ASSERT_EQ(Hit(at), collider);
        ASSERT_EQ(Hit(target), nullptr);
        c.apply(*collider);
        EXPECT_EQ(Hit(target), collider);
        // Destroys the root because the collider may sit under a parent, a body or the carrier,
        // which would otherwise stay behind for the next case.
        engine::Destroy(collider->transform()->root()->gameObject());
        Steps(1);
    }
}

// Which body a collider rides on follows bodies added and taken away above it and new parents.
TEST_F(SyncBetweenStepsTest, AColliderFindsItsBodyAgainOnlyWhenTheBodiesAboveItChange) {
    // Three nested objects at one point with the collider on the innermost, so what changes below
    // is the hierarchy and its bodies, not the geometry.
    GameObject* outer = At("outer", {0, 0});
    GameObject* inner = At("inner", {0, 0}, outer->transform());
    GameObject* part = At("part", {0, 0}, inner->transform());
    auto* box = part->AddComponent<engine::BoxCollider2D>();
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    auto* outerBody = outer->AddComponent<Rigidbody2D>();
    Physics2D::SyncTransforms();
    EXPECT_EQ(box->attachedRigidbody(), outerBody) << "a body added above";
    EXPECT_EQ(outerBody->attachedColliderCount(), 1);

    // The nearest body upwards wins: from part, inner comes before outer. The collider must also
    // leave the outer body's count, which drops from 1 to 0.
    auto* innerBody = inner->AddComponent<Rigidbody2D>();
    Physics2D::SyncTransforms();
    EXPECT_EQ(box->attachedRigidbody(), innerBody) << "a nearer body added";
    EXPECT_EQ(outerBody->attachedColliderCount(), 0);

    // Removes the component and keeps the inner object, so the search upwards passes through it
    // and reaches the outer body again.
    engine::Destroy(innerBody);
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), outerBody) << "the nearer body taken away";

    part->transform()->SetParent(nullptr);
    Physics2D::SyncTransforms();
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "moved out from under the bodies";
    EXPECT_EQ(outerBody->attachedColliderCount(), 0);
    EXPECT_EQ(Hit({0, 0}), box) << "and static where it stands";
}

}  // namespace
}  // namespace physics_test
