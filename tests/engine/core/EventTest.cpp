#include <gtest/gtest.h>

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
    EXPECT_EQ(late, 1);
}

TEST(EventTest, ReturningEventGivesTheLastResultOrNothing) {
    BasicEvent<bool, int> e;
    EXPECT_FALSE(e.Invoke(1).has_value());
    e += [](int v) { return v > 0; };
    e += [](int v) { return v > 5; };
    EXPECT_EQ(e.Invoke(3), std::optional<bool>(false));
}
