/*
 * Checks that a handler on an Event goes away with its subscriber, whichever of the two dies first
 * and even in the middle of a raise. Three of the tests run once for each entry in Bindings, which
 * puts two ways of subscribing behind the same steps: bind adds a handler and returns a
 * Subscriber, whose destroy ends it. What remains is read from the event's Count and from the use
 * count of a shared_ptr that the handler captured.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

using engine::Event;
using engine::Object;
using engine::Subscription;

namespace {

// One way of binding a handler to a subscriber that can be destroyed: an object that owns it
// (AddFor) or a subscription handle (Subscribe).
struct Subscriber {
    std::function<void()> destroy;
};

struct Binding {
    std::string name;
    std::function<Subscriber(Event<>&, std::function<void()>)> bind;
};

const std::vector<Binding>& Bindings() {
    static const std::vector<Binding> kBindings = {
        {"owner",
         [](Event<>& e, std::function<void()> fn) {
             // std::function needs a callable that can be copied, so the owner is held through a
             // shared_ptr. The optional lets destroy end the Object's life while the lambda itself
             // lives on.
             auto owner = std::make_shared<std::optional<Object>>(std::in_place);
             e.AddFor(**owner, std::move(fn));
             return Subscriber{[owner] { owner->reset(); }};
         }},
        {"handle",
         [](Event<>& e, std::function<void()> fn) {
             auto handle = std::make_shared<Subscription>(e.Subscribe(std::move(fn)));
             return Subscriber{[handle] { handle->Reset(); }};
         }},
    };
    return kBindings;
}

TEST(SubscriptionTest, DestroyedSubscriberIsNeverCalledAndLeavesNothingBehind) {
    for (const Binding& b : Bindings()) {
        SCOPED_TRACE(b.name);
        Event<> e;
        int calls = 0;
        // The test and the handler each hold this pointer, so a use count of 1 proves that the
        // handler was destroyed and not merely skipped.
        auto captured = std::make_shared<int>(0);
        Subscriber s = b.bind(e, [&calls, captured] { ++calls; });
        e();
        EXPECT_EQ(calls, 1);
        s.destroy();
        e();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(e.Count(), 0u);
        // The handler itself is gone, with what it captured.
        EXPECT_EQ(captured.use_count(), 1);
        // Subscribers coming and going do not make the list grow.
        for (int i = 0; i < 50; ++i) b.bind(e, [] {}).destroy();
        EXPECT_EQ(e.Count(), 0u);
    }
}

TEST(SubscriptionTest, SubscriberDestroyedDuringARaiseIsSkippedAndOthersStillRun) {
    for (const Binding& b : Bindings()) {
        SCOPED_TRACE(b.name);
        Event<> e;
        std::vector<std::string> seen;
        // Both are declared before binding because the first handler reaches them by reference;
        // they are filled in by the time the event is raised.
        Subscriber later;
        Subscriber self;
        // The first handler destroys a later subscriber and its own.
        self = b.bind(e, [&] {
            seen.push_back("first");
            later.destroy();
            self.destroy();
        });
        later = b.bind(e, [&] { seen.push_back("later"); });
        e.Add([&] { seen.push_back("plain"); });
        e();
        // "later" was still subscribed when the raise began and must be passed over all the same.
        // The handler that removed itself runs to its end, and only the plain one is left on the
        // event.
        EXPECT_EQ(seen, (std::vector<std::string>{"first", "plain"}));
        EXPECT_EQ(e.Count(), 1u);
    }
}

TEST(SubscriptionTest, EventDyingFirstLeavesTheSubscriberSafeToDestroy) {
    for (const Binding& b : Bindings()) {
        SCOPED_TRACE(b.name);
        auto e = std::make_unique<Event<>>();
        auto captured = std::make_shared<int>(0);
        Subscriber s = b.bind(*e, [captured] {});
        e.reset();
        // The event takes its handlers with it, although the subscriber is still there.
        EXPECT_EQ(captured.use_count(), 1);
        s.destroy();  // finds no event and does nothing
    }
}

TEST(SubscriptionTest, OwnerKeepsOnlySubscriptionsToLiveEvents) {
    Object owner;
    for (int i = 0; i < 50; ++i) {
        Event<> shortLived;
        // Each event dies at the end of its pass, so the owner's list must shed the entries of
        // dead events instead of reaching 50. The bound leaves room for one entry from the last
        // pass.
        shortLived.AddFor(owner, [] {});
    }
    EXPECT_LE(owner.Link()->subscriptions.size(), 1u);
}

TEST(SubscriptionTest, MovedHandleOwnsTheHandlerAndAssigningReplacesTheOldOne) {
    Event<> e;
    std::vector<std::string> seen;
    Subscription a = e.Subscribe([&] { seen.push_back("a"); });
    Subscription moved = std::move(a);
    a.Reset();  // the moved-from handle holds nothing
    e();
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    // Assigning ends the subscription that moved held until now, so "a" is no longer called and
    // the count stays at 1.
    moved = e.Subscribe([&] { seen.push_back("b"); });
    seen.clear();
    e();
    EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(SubscriptionTest, CopiedEventStartsWithoutHandlersAndLeavesTheOriginalsAlone) {
    Event<> original;
    int calls = 0;
    Subscription s = original.Subscribe([&] { ++calls; });
    // s goes on belonging to the original: the copy starts empty, and raising it reaches nothing.
    Event<> copy = original;
    EXPECT_TRUE(copy.Empty());
    copy();
    EXPECT_EQ(calls, 0);
    original();
    EXPECT_EQ(calls, 1);
}

}  // namespace
