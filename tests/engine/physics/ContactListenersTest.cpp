// Contacts reach the components whose type has the callback: a registered type says which it
// overrides, and one without a registration hears everything.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class HearsCollisionEnter : public Component {
public:
    // A plain count with no reset: one lasting contact must leave it at 1 however many steps
    // follow.
    int enters = 0;
    void OnCollisionEnter2D(Collision2D&) override { ++enters; }
};

// The override is private, so a registration that noticed only publicly reachable overrides would
// miss it.
class HearsTriggerStayPrivately : public Component {
public:
    int stays = 0;

private:
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
};

// Declares no callback of its own; the one inherited from its base must still count, giving
// kTriggerStay rather than 0.
class InheritsTriggerStay : public HearsTriggerStayPrivately {};

class HearsNothing : public Component {};

// Counts the collision stays of its object.
class CountsCollisionStays : public Component {
public:
    int stays = 0;
    void OnCollisionStay2D(Collision2D&) override { ++stays; }
};

const ComponentRegistration<HearsCollisionEnter> kEnter("HearsCollisionEnter");
const ComponentRegistration<HearsTriggerStayPrivately> kStay("HearsTriggerStayPrivately");
const ComponentRegistration<InheritsTriggerStay> kInherits("InheritsTriggerStay");
const ComponentRegistration<HearsNothing> kNothing("HearsNothing");
const ComponentRegistration<CountsCollisionStays> kStays("CountsCollisionStays");

// The type must have a registration above, since the result of Find is dereferenced directly.
uint16_t CallbacksOf(const std::type_info& type) {
    return ComponentRegistry::Find(type)->callbacks;
}

TEST(ContactCallbacksTest, ARegisteredTypeNamesTheCallbacksItOverrides) {
    EXPECT_EQ(CallbacksOf(typeid(HearsCollisionEnter)), kCollisionEnter);
    EXPECT_EQ(CallbacksOf(typeid(HearsTriggerStayPrivately)), kTriggerStay);
    EXPECT_EQ(CallbacksOf(typeid(InheritsTriggerStay)), kTriggerStay);
    EXPECT_EQ(CallbacksOf(typeid(HearsNothing)), 0);
    // ContactLog is not among the registrations above, so its mask must be the full set instead of
    // an empty one.
    const physics_test::ContactLog unregistered;
    EXPECT_EQ(unregistered.Callbacks(), kAllComponentCallbacks);
    const HearsTriggerStayPrivately registered;
    EXPECT_EQ(registered.Callbacks(), kTriggerStay);
}

class ContactListenersTest : public PhysicsTest {};

TEST_F(ContactListenersTest, AListenerAddedDuringAContactHearsItsStays) {
    Box("ground", {0, -1}, {10, 1});
    GameObject* ball = Ball("ball", {0, -0.2f}, 0.3f, {0, -0.5f});
    auto* enter = ball->AddComponent<HearsCollisionEnter>();
    ball->AddComponent<HearsNothing>();
    Steps(5);
    ASSERT_EQ(enter->enters, 1);

    // Added while the ball already rests on the ground, so no enter announces the contact to it.
    // The contact under way has to start reaching the new component by itself.
    auto* stays = ball->AddComponent<CountsCollisionStays>();
    Steps(5);
    // Five steps ask for about five stays; requiring 4 leaves one step of slack for the newcomer
    // to be noticed.
    EXPECT_GE(stays->stays, 4) << "a stay every step while the ball rests on the ground";
    EXPECT_EQ(enter->enters, 1);
}

}  // namespace
