/*
 * Sends focus, pause and quit notices through AppEvents and checks both the order in which
 * subscribers hear them and the state the queries report afterwards. Subscribers and state are
 * static, so the test resets them at its start and end.
 */
#include "engine/services/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(AppEvents, NoticesReachSubscribersAndKeepTheState) {
    AppEvents::Reset();
    std::vector<std::string> heard;
    AppEvents::FocusChanged.Add([&](bool focus) { heard.push_back(focus ? "focus" : "blur"); });
    AppEvents::PauseChanged.Add([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    AppEvents::Quitting.Add([&] { heard.push_back("quit"); });

    AppEvents::NotifyFocus(false);
    EXPECT_FALSE(AppEvents::HasFocus());
    AppEvents::NotifyPause(true);
    EXPECT_TRUE(AppEvents::IsPaused());
    AppEvents::NotifyPause(false);
    AppEvents::NotifyFocus(true);
    AppEvents::NotifyQuit();
    AppEvents::NotifyQuit();  // once only
    EXPECT_TRUE(AppEvents::IsQuitting());
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));

    // The subscribers hold a reference to the local `heard`, so they have to be dropped before the
    // test returns.
    AppEvents::Reset();
    AppEvents::NotifyFocus(false);  // no subscribers left
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_FALSE(AppEvents::IsQuitting());
    AppEvents::Reset();
}

}  // namespace
}  // namespace engine
