/*
 * Covers two level objects that react to game manager state: teleporters that pass balls and
 * missiles to a partner, and trees that reveal one variant of the current style. For teleporters,
 * contacts are mostly fed straight into the trigger callback; a pass shows up as a recorded
 * transport or a moved body, and as a group number raised on an event that starts the animations.
 * For trees, the style is set first and the clock is then run past a random delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/Delivery.h"
#include "level/Tree.h"
#include "tests/level/HazardSupport.h"
#include "tests/level/LevelFixture.h"

namespace slingball::test {
namespace {

class DeliveryTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Both teleporters must exist before they can point at each other, and the links are in
        // place before either is activated.
        entry = Teleporter("entry", {0, 0}, 1);
        exit = Teleporter("exit", {5, 2}, 1);
        entry->deliveryTo = engine::Ref<Delivery>(exit);
        exit->deliveryTo = engine::Ref<Delivery>(entry);
        Activate(entry);
        Activate(exit);
        // Records the group number of each pass, so a test can tell a refused contact (nothing
        // added) from an accepted one.
        GM().OnDeliverTrans.Add([this](int group) { raised.push_back(group); });
    }
    Delivery* Teleporter(const std::string& name, engine::Vector2 pos, int group) {
        engine::GameObject* go = Place(name, pos);
        go->SetTag("Untagged");
        go->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
        AddAnimator(go, "Delivery@Action");
        auto* d = go->AddComponent<Delivery>();
        d->GroupId = group;
        return d;
    }
    // Builds something that can touch a teleporter. The tag, the ball control and the rigid body
    // are chosen separately, so a test can leave out just one condition. Gravity is off so that a
    // body does not drift.
    engine::Collider2D& Toucher(const std::string& tag, bool ball = false, bool body = false) {
        engine::GameObject* go = engine::GameObject::Create("toucher-" + tag);
        go->SetTag(tag);
        if (ball) go->AddComponent<RecordingBall>();
        if (body) go->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        return *go->AddComponent<engine::CircleCollider2D>();
    }
    static std::string State(Delivery* d) { return d->mAnimator->GetCurrentStateName(); }

    Delivery* entry = nullptr;
    Delivery* exit = nullptr;
    std::vector<int> raised;
};

TEST_F(DeliveryTest, BallPassesToThePartnerOncePerDebounceAndBothAnimate) {
    engine::Collider2D& ball = Toucher("Ball", true);
    auto* control = ball.GetComponent<RecordingBall>();
    // The callback is called directly, so no time passes between this contact and the one at the
    // exit below.
    entry->OnTriggerEnter2D(ball);
    ASSERT_EQ(control->transports.size(), 1u);
    // A transport is recorded as a pair: the teleporter that was entered, then its partner.
    EXPECT_EQ(control->transports[0].first, entry->transform());
    EXPECT_EQ(control->transports[0].second, exit->transform());
    EXPECT_EQ(raised, std::vector<int>{1});
    EXPECT_EQ(State(entry), "Delivery@Action");
    EXPECT_EQ(State(exit), "Delivery@Action");

    // The debounce covers the pair, not just one end: a pass through the entry also blocks the
    // exit. Without it a ball would bounce between the two.
    exit->OnTriggerEnter2D(ball);
    EXPECT_EQ(control->transports.size(), 1u) << "arriving at the exit does not send it back";
    EXPECT_EQ(raised.size(), 1u) << "a refused pass raises nothing";

    // 0.25 s is just over the 0.2 s limit, so the same contact is now accepted in the other
    // direction.
    RunFor(0.25);
    exit->OnTriggerEnter2D(ball);
    ASSERT_EQ(control->transports.size(), 2u) << "past 0.2 s of real time it may pass again";
    EXPECT_EQ(control->transports[1].first, exit->transform());
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(DeliveryTest, BallFlyingIntoTheEntryIsSentOnce) {
    engine::GameObject* go = Shooter({-2, 0}, {10, 0});
    go->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    auto* control = go->AddComponent<RecordingBall>();
    // Here the contact comes from the physics step. Half a second is longer than the debounce, so
    // a repeated contact with the entry would show up as a second transport.
    RunFor(0.5);
    ASSERT_EQ(control->transports.size(), 1u);
    EXPECT_EQ(control->transports[0].second, exit->transform());
    EXPECT_EQ(raised, std::vector<int>{1});
}

TEST_F(DeliveryTest, MissileBodyIsMovedToTheExit) {
    engine::Collider2D& missile = Toucher("Missile", false, true);
    entry->OnTriggerEnter2D(missile);
    // A missile has no ball control to record a transport, so the result is read from its rigid
    // body, which must sit at the exit's (5, 2).
    const engine::Vector2 at = missile.attachedRigidbody()->position();
    EXPECT_NEAR(at.x, 5, 1e-4f);
    EXPECT_NEAR(at.y, 2, 1e-4f);
    EXPECT_EQ(raised, std::vector<int>{1});
}

TEST_F(DeliveryTest, OtherContactsChangeNothingAndRaiseNothing) {
    entry->OnTriggerEnter2D(Toucher("Missile"));  // no rigid body
    // This one has both a ball control and a body, so only its tag can be the reason for refusal.
    entry->OnTriggerEnter2D(Toucher("Bullet", true, true));
    engine::Collider2D& ball = Toucher("Ball", true);
    // This ball would be passed at any other time; the pause alone stops it.
    GM().PauseGame();
    entry->OnTriggerEnter2D(ball);
    EXPECT_TRUE(ball.GetComponent<RecordingBall>()->transports.empty());
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(State(entry), "idle");
}

TEST_F(DeliveryTest, OnlyTheTeleportersOfTheRaisedGroupAnimate) {
    Delivery* other = Teleporter("other", {9, 9}, 2);
    Activate(other);
    // Raising the event without a contact shows that the animation hangs on the event and its
    // group number, not on the touch.
    GM().OnDeliverTrans(2);
    EXPECT_EQ(State(other), "Delivery@Action");
    EXPECT_EQ(State(entry), "idle");
    other->mAnimator->SetEnabled(false);
    GM().OnDeliverTrans(2);  // a disabled animator is left alone
}

TEST_F(DeliveryTest, DestroyedTeleporterLeavesTheEvent) {
    // The reference turns false once its target is destroyed, which proves the teleporter is
    // really gone before the event is raised. The raw entry pointer must not be used after that.
    engine::Ref<Delivery> gone(entry);
    engine::DestroyImmediate(entry->gameObject());
    ASSERT_FALSE(gone);
    // The destroyed teleporter was in group 1 too; a subscription left behind would be called on a
    // dead object here, while the exit must still respond.
    GM().OnDeliverTrans(1);
    EXPECT_EQ(State(exit), "Delivery@Action");
}

// ---- Trees ----

class TreeTest : public LevelFixture {
protected:
    // A tree with the style groups "1" (three variants) and "6" (two), all hidden.
    Tree* MakeTree() {
        engine::GameObject* go = Place("tree", {0, 0});
        for (const auto& [group, count] :
             std::vector<std::pair<std::string, int>>{{"1", 3}, {"6", 2}}) {
            engine::GameObject* g = engine::GameObject::Create(group, go->transform());
            for (int i = 0; i < count; ++i)
                engine::GameObject::Create("v" + std::to_string(i), g->transform())
                    ->SetActive(false);
        }
        // The component is added and activated only after the groups and their hidden variants
        // exist.
        auto* tree = go->AddComponent<Tree>();
        Activate(tree);
        return tree;
    }
    // Counts by each variant's own active flag. The group must exist, since the result of Find is
    // not checked.
    static int Shown(Tree* tree, const std::string& group) {
        engine::Transform* g = tree->transform()->Find(group);
        int shown = 0;
        for (int i = 0; i < g->childCount(); ++i)
            if (g->GetChild(i)->gameObject()->activeSelf()) ++shown;
        return shown;
    }
};

TEST_F(TreeTest, ShowsOneVariantOfTheLevelStyleAfterARandomDelay) {
    // Each style gets a fresh tree; the count looks only under that tree, so the one from the
    // previous round does not disturb it.
    for (int style : {1, 6}) {
        GM().currentStyleNo = style;
        Tree* tree = MakeTree();
        RunFor(0.45);
        EXPECT_EQ(Shown(tree, "1") + Shown(tree, "6"), 0) << "not before half a second";
        // Brings the total to 0.45 + 2.7 = 3.15 s, by which time the random delay must have run
        // out.
        RunFor(2.7);
        EXPECT_EQ(Shown(tree, std::to_string(style)), 1) << "style " << style;
        EXPECT_EQ(Shown(tree, style == 1 ? "6" : "1"), 0) << "style " << style;
    }
}

TEST_F(TreeTest, TreeWithoutTheStyleGroupShowsNothing) {
    // The tree has only groups "1" and "6", so style 3 matches neither and no other group may
    // stand in for it.
    GM().currentStyleNo = 3;
    Tree* tree = MakeTree();
    RunFor(3.2);
    EXPECT_EQ(Shown(tree, "1") + Shown(tree, "6"), 0);
}

}  // namespace
}  // namespace slingball::test
