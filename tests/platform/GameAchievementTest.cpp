/*
 * Follows a finished level from the saved level number to the reports it causes. The reporter
 * sends the score and, at certain levels, an achievement through whichever facade is present: the
 * Android one ends at the recording bridge, the desktop one at the engine's social interface.
 * Unless the facade says the service is supported, neither report goes out. The tests share the
 * saved preferences and the reporter's single instance, so the fixture resets the configuration
 * around each of them. The rank button is checked against the same support answer.
 */
#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "platform/GameAchievement.h"
#include "platform/QxApplicationAndroidImp.h"
#include "platform/QxApplicationStandaloneImp.h"
#include "platform/RankBtn.h"
#include "tests/platform/PlatformFixture.h"

namespace slingball::test {
namespace {

using Strings = std::vector<std::string>;

// A desktop facade whose game service says it is supported.
class SupportedFacade : public QxApplication {
public:
    // The ordinary desktop facade answers false, which would stop the reports before they reach
    // the social interface.
    bool leaderboardSupported() override { return true; }
};

class GameAchievementTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ConfigManager::ResetForTests();
    }
    void TearDown() override {
        // The fixture goes down first, so the configuration is still in place while its objects
        // are removed.
        PlatformFixture::TearDown();
        ConfigManager::ResetForTests();
    }

    // Plays the end of a level: saves the level, then reports the score and checks the achievement
    // in that order, which the expected call lists depend on. The instance is fetched before the
    // bridge is cleared, so calls made by its creation don't count.
    GameAchievement* FinishAt(int shownBigLevel) {
        engine::PlayerPrefs::SetInt("CurrentShowBigLevel", shownBigLevel);
        GameAchievement* achievement = GameAchievement::Instance();
        bridge->Clear();
        achievement->SubmitTopScore();
        achievement->CheckAchievement();
        return achievement;
    }

    void UseAndroid(bool supported) {
        // Set before the facade exists, so that even its first support query gets this answer.
        bridge->AnswerBool("IsLeaderboardSupported", supported);
        engine::GameObject::Create("facade")->AddComponent<QxApplicationAndroidImp>();
    }
};

TEST_F(GameAchievementTest, AndroidReportsTheScoreAndTheStageAchievementEveryTime) {
    UseAndroid(true);
    GameAchievement* achievement = FinishAt(20);
    // The identifiers are read from the reporter's own table, so the expectation doesn't repeat
    // them.
    const std::string board = achievement->androidAchievementDict["endlessTopScore"];
    const std::string reach20 = achievement->androidAchievementDict["Reach20"];
    Strings expected = {"UBridge.ReportScoreToLeaderboard(long 20, text \"" + board + "\")",
                        "UBridge.ReportAchievement(long 100, text \"" + reach20 + "\")"};
    EXPECT_EQ(bridge->Described(false), expected);
    // Not stored on Android: the next finish at the same level reports again.
    FinishAt(20);
    EXPECT_EQ(bridge->Described(false), expected);
    EXPECT_EQ(achievement->androidAchievementDict.size(), 6u);
}

TEST_F(GameAchievementTest, AndroidBetweenStagesOnlyReportsTheScore) {
    UseAndroid(true);
    FinishAt(25);
    Strings calls = bridge->Described(false);
    // Stops here on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].starts_with("UBridge.ReportScoreToLeaderboard(long 25"));
    // Stage 60 has no identifier: only the score.
    engine::LogCapture capture;
    FinishAt(60);
    EXPECT_EQ(bridge->Described(false).size(), 1u);
}

TEST_F(GameAchievementTest, UnsupportedServiceReportsNothing) {
    UseAndroid(false);
    FinishAt(20);
    EXPECT_EQ(bridge->Described(false), Strings{});
    // The facade is looked up by this object name. Renaming the Android one takes it out of the
    // way, so the desktop facade created next is the one found.
    engine::GameObject::Find("__qxapplication__")->SetName("old");
    engine::GameObject::Create("desktop")->AddComponent<QxApplicationStandaloneImp>();
    FinishAt(30);
    EXPECT_TRUE(engine::Social::Calls().empty());
}

TEST_F(GameAchievementTest, DesktopReportsThroughTheSocialInterfaceAndRemembersTheStage) {
    engine::GameObject::Create("facade")->AddComponent<SupportedFacade>();
    engine::LogCapture capture;
    GameAchievement::Instance();
    Step(2);  // signs in when first active
    EXPECT_TRUE(capture.Contains("Success to authenticate"));

    FinishAt(20);
    const auto& calls = engine::Social::Calls();
    // Sign-in is call 0, so the score and the achievement are calls 1 and 2.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].operation, "ReportScore");
    EXPECT_EQ(calls[1].id, "endlessTopScore");
    EXPECT_EQ(calls[1].score, 20);
    EXPECT_EQ(calls[2].operation, "ReportProgress");
    EXPECT_EQ(calls[2].id, "Reach20");
    EXPECT_EQ(calls[2].percent, 100);
    // Written once the service has confirmed the achievement; this mark keeps a later finish at
    // level 20 from reporting it again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSubmit20", 0), 1);
    EXPECT_TRUE(capture.Contains("*** 最高分上传  topscore20"));
    EXPECT_TRUE(capture.Contains("*** 成就进度上传  Reach20 : success = true"));

    FinishAt(20);  // confirmed before: the score only
    // The second finish adds the score alone: 3 + 1 = 4 calls.
    EXPECT_EQ(engine::Social::Calls().size(), 4u);
}

TEST_F(GameAchievementTest, DesktopFailuresAreLoggedAndNothingIsRemembered) {
    engine::GameObject::Create("facade")->AddComponent<SupportedFacade>();
    engine::LogCapture capture;
    FinishAt(10);  // not signed in (Start has not run yet)
    EXPECT_TRUE(capture.Contains("Failed to authenticate :10"));
    EXPECT_TRUE(capture.Contains("Failed to authenticate : finishStage10"));

    // Signs in directly instead of waiting for Start. Failure is switched on only afterwards, so
    // the sign-in holds and just the two reports fail.
    engine::Social::Authenticate(nullptr);
    engine::Social::SetSucceeds(false);
    FinishAt(10);
    EXPECT_TRUE(capture.Contains("*** 最高分上传失败  topscore10"));
    EXPECT_TRUE(capture.Contains("*** 成就进度上传  Reach10 : success = false"));
    // With no mark left behind, the next finish at this level tries the achievement again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSubmit10", 0), 0);
}

TEST_F(GameAchievementTest, TheRankButtonHidesWithoutTheServiceAndOpensTheLeaderboard) {
    UseAndroid(false);
    engine::GameObject* hidden = engine::GameObject::Create("RankBtn");
    hidden->AddComponent<engine::Button>();
    hidden->AddComponent<RankBtn>();
    // The button asks for support when its first frame runs, and hides its own object if the
    // answer is no.
    Step();
    EXPECT_FALSE(hidden->activeSelf());

    bridge->AnswerBool("IsLeaderboardSupported", true);
    // A second object is needed, because the first is inactive by now and wouldn't ask again.
    engine::GameObject* shown = engine::GameObject::Create("RankBtn");
    auto* button = shown->AddComponent<engine::Button>();
    shown->AddComponent<RankBtn>();
    Step();
    ASSERT_TRUE(shown->activeSelf());
    // Drops the queries made at start, leaving only what the click sends.
    bridge->Clear();
    button->onClick.Invoke();
    // The leaderboard opens first and the analytics call follows; the same event also reaches the
    // engine, as checked below.
    EXPECT_EQ(bridge->Described(false),
              (Strings{"UBridge.ShowLeaderboard()",
                       "UBridge.AnalyticsCustom(text \"setting\", text \"type,GameCenter\")"}));
    ASSERT_EQ(engine::Analytics::Events().size(), 1u);
    EXPECT_EQ(engine::Analytics::Events()[0].params,
              (engine::AnalyticsParams{{"type", "GameCenter"}}));
}

}  // namespace
}  // namespace slingball::test
