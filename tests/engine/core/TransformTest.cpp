#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::EngineFixture {};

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
    ExpectNear(child->transform()->position(), {2, 2, 0});
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90, 1e-3);
    child->transform()->SetPosition({0, 0, 0});
    ExpectNear(child->transform()->localPosition(), {0, 1, 0});
    ExpectNear(child->transform()->right(), {0, 1, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetPosition({1, 1, 0});
    b->transform()->SetParent(a->transform());
    ExpectNear(b->transform()->position(), {1, 1, 0});
    ExpectNear(b->transform()->localPosition(), {-4, 1, 0});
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
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(GameObject::Find("root/a/b")->name(), "b");
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3(0, 0, 30), Vector3(10, 20, 30), Vector3(0, 0, 270)}) {
        ExpectNear(EulerFromQuaternion(QuaternionFromEuler(e)), e);
    }
}

}  // namespace
