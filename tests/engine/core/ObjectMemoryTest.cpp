#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMemory.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Counts its Awake calls and points at an object of its own copy.
class Marker : public Component {
public:
    int awakes = 0;
    int value = 0;
    Ref<GameObject> partner;
    void Awake() override { ++awakes; }
};

const ComponentRegistration<Marker> kMarker("MemoryMarker", [](auto& t) {
    t.Field("value", &Marker::value);
    t.Field("partner", &Marker::partner);
});

// A component whose storage needs more than the default alignment.
class WideAligned : public Component {
public:
    alignas(64) float lanes[16] = {};
};

bool AlignedTo(const void* p, std::uintptr_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

using ObjectMemoryTest = testing_support::EngineFixture;

// The memory of a destroyed copy is handed to the next one; the new copy is still a fresh
// object in every way that shows: new ids, its own references, its own Awake, and handles to
// the old copy stay empty although the new one may live at the same address.
TEST_F(ObjectMemoryTest, ACopyInRecycledMemoryIsAFreshObject) {
    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("shot");
    GameObject* child = GameObject::Create("trail", prefab->transform());
    auto* marker = prefab->AddComponent<Marker>();
    marker->value = 7;
    marker->partner = child;

    GameObject* first = Instantiate(*prefab);
    Ref<GameObject> firstHandle = first;
    Ref<Marker> firstMarker = first->GetComponent<Marker>();
    const uint64_t firstId = first->GetInstanceID();
    const void* firstAddress = first;
    DestroyImmediate(first);

    GameObject* second = Instantiate(*prefab);
    if (kObjectMemoryRecycles) EXPECT_EQ(static_cast<const void*>(second), firstAddress);
    EXPECT_FALSE(firstHandle);
    EXPECT_FALSE(firstMarker);
    EXPECT_GT(second->GetInstanceID(), firstId);
    auto* copy = second->GetComponent<Marker>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->awakes, 1);
    EXPECT_EQ(copy->value, 7);
    ASSERT_EQ(second->children().size(), 1u);
    EXPECT_EQ(copy->partner.Get(), second->children()[0].get());
}

// Components with wider alignment than the default get it, made alone or copied.
TEST_F(ObjectMemoryTest, OverAlignedComponentsAreAligned) {
    GameObject* go = GameObject::Create("holder");
    auto* made = go->AddComponent<WideAligned>();
    EXPECT_TRUE(AlignedTo(made, alignof(WideAligned)));
    EXPECT_TRUE(AlignedTo(made->lanes, 64));
    auto copy = std::make_unique<WideAligned>(*made);
    EXPECT_TRUE(AlignedTo(copy.get(), alignof(WideAligned)));
    copy.reset();
    DestroyImmediate(go);
    GameObject* again = GameObject::Create("holder");
    EXPECT_TRUE(AlignedTo(again->AddComponent<WideAligned>(), alignof(WideAligned)));
}

}  // namespace
