/*
 * Checks how an event treats its list of handlers, above all when a handler changes that list
 * while a raise is running. The tests subscribe lambdas, raise the event and compare which ran, or
 * what came back. A removal counts at once, an addition only from the next raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::BasicEvent;
using engine::Event;
using engine::EventHandle;

TEST(EventTest, HandlersRunInSubscriptionOrderAndEmptyRaiseDoesNothing) {
    Event<int> e;
    e.Invoke(1);
    std::vector<int> seen;
    e += [&](int v) { seen.push_back(v); };
    e += [&](int v) { seen.push_back(v * 10); };
    e(3);
    EXPECT_EQ(seen, (std::vector<int>{3, 30}));
}

TEST(EventTest, HandlerMayRemoveItselfAndLaterOnesDuringARaise) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared before the handlers and captured by reference: the first handler reads them when it
    // runs, after both Add calls have filled them in.
    EventHandle second = 0, self = 0;
    self = e.Add([&] {
        seen.push_back("first");
        e.Remove(self);
        e.Remove(second);
    });
    second = e.Add([&] { seen.push_back("second"); });
    e.Add([&] { seen.push_back("third"); });
    e();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
    seen.clear();
    e();
    EXPECT_EQ(seen, (std::vector<std::string>{"third"}));
}

TEST(EventTest, HandlersAddedDuringARaiseRunFromTheNextRaise) {
    Event<> e;
    int late = 0;
    e.Add([&] { e.Add([&] { ++late; }); });
    e();
    EXPECT_EQ(late, 0);
    e();
    // The second raise runs the one counter added by the first and adds another, which waits in
    // turn: 1, not 2.
    EXPECT_EQ(late, 1);
}

TEST(EventTest, ReturningEventGivesTheLastResultOrNothing) {
    BasicEvent<bool, int> e;
    EXPECT_FALSE(e.Invoke(1).has_value());
    e += [](int v) { return v > 0; };
    e += [](int v) { return v > 5; };
    // 3 passes v > 0 but fails v > 5, so the result is the last handler's false and not the first
    // one's true. That differs from the empty optional above, which means nobody answered.
    EXPECT_EQ(e.Invoke(3), std::optional<bool>(false));
}

TEST(EventTest, RemovalsInsideNestedRaisesHoldUntilTheOutermostEnds) {
    Event<int> e;
    std::vector<std::string> seen;
    EventHandle last = 0;
    e.Add([&](int depth) {
        seen.push_back("outer" + std::to_string(depth));
        if (depth == 0) e.Invoke(1);  // raised again from inside a handler
    });
    e.Add([&](int depth) {
        seen.push_back("remover" + std::to_string(depth));
        if (depth == 1) e.Remove(last);
    });
    last = e.Add([&](int depth) { seen.push_back("last" + std::to_string(depth)); });
    // Raise 0 notes outer0 and raises 1 from inside; that one notes outer1 and remover1, then
    // raise 0 resumes with remover0.
    e.Invoke(0);
    // The inner raise removed "last": neither raise runs it afterwards.
    EXPECT_EQ(seen, (std::vector<std::string>{"outer0", "outer1", "remover1", "remover0"}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, AHandlerMayClearTheEventOrDestroyIt) {
    Event<> cleared;
    int after = 0;
    cleared.Add([&] { cleared.Clear(); });
    cleared.Add([&] { ++after; });
    EXPECT_EQ(cleared.Count(), 2u);
    cleared();
    // Clearing skips the handlers still to come in the running raise, unlike destroying the event
    // below.
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(cleared.Empty());
    cleared.Add([&] { ++after; });
    cleared();
    EXPECT_EQ(after, 1);

    auto owned = std::make_unique<Event<>>();
    int ran = 0;
    owned->Add([&] { owned.reset(); });  // the event dies inside its own raise
    owned->Add([&] { ++ran; });
    (*owned)();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(ran, 1);  // the raise goes on over the list it holds
}
