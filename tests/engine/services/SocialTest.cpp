/*
 * Checks a stand-alone social service that contacts no one: it records each call in order and
 * answers callbacks with a success flag the test can set. Its state is static, so both tests call
 * Reset first and last.
 */
#include "engine/services/Social.h"

#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

TEST(Social, RecordsCallsAndAnswersSuccess) {
    Social::Reset();
    EXPECT_FALSE(Social::IsAuthenticated());
    // The optionals start empty, so comparing them with true or false also proves that the
    // callback ran, and ran before the call returned.
    std::optional<bool> signedIn, scored, progressed;
    Social::Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_EQ(signedIn, true);
    EXPECT_TRUE(Social::IsAuthenticated());

    Social::ReportScore("endlessTopScore", 34, [&](bool ok) { scored = ok; });
    Social::ReportProgress("Reach10", 100.0, [&](bool ok) { progressed = ok; });
    Social::ShowLeaderboardUI();
    Social::ShowAchievementsUI();
    Social::ReportScore("endlessTopScore", 35, nullptr);  // no callback is fine
    EXPECT_EQ(scored, true);
    EXPECT_EQ(progressed, true);

    const auto& calls = Social::Calls();
    // The sixth entry is the ReportScore without a callback, which is recorded like the others.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].operation, "Authenticate");
    EXPECT_EQ(calls[1].operation, "ReportScore");
    EXPECT_EQ(calls[1].id, "endlessTopScore");
    EXPECT_EQ(calls[1].score, 34);
    EXPECT_EQ(calls[2].operation, "ReportProgress");
    EXPECT_EQ(calls[2].id, "Reach10");
    EXPECT_EQ(calls[2].percent, 100.0);
    EXPECT_EQ(calls[3].operation, "ShowLeaderboardUI");
    EXPECT_EQ(calls[4].operation, "ShowAchievementsUI");
    EXPECT_EQ(calls[5].score, 35);
    Social::Reset();
}

TEST(Social, CanBeToldToFail) {
    Social::Reset();
    Social::SetSucceeds(false);
    std::optional<bool> signedIn, scored;
    Social::Authenticate([&](bool ok) { signedIn = ok; });
    Social::ReportScore("endlessTopScore", 1, [&](bool ok) { scored = ok; });
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(scored, false);
    EXPECT_FALSE(Social::IsAuthenticated());
    // Failed calls are recorded too; only the answer and the signed-in state differ.
    EXPECT_EQ(Social::Calls().size(), 2u);
    Social::Reset();
}

}  // namespace
}  // namespace engine
