/*
 * Checks the daily reward panel: the five tiles of the current cycle, the plain claim and the
 * claim doubled by a video. The play day is written to PlayerPrefs before the panel opens, and the
 * tiles and buttons shown depend on it and on whether today's reward was taken. Tests press the
 * panel's buttons and read the outcome from the diamond wallet, the claim flag, the animator state
 * and the recorded analytics events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/DailyUI.h"

namespace slingball::ui_test {
namespace {

class DailyUITest : public ResultPanelFixture {
protected:
    // The daily panel opened on play day `day`.
    engine::GameObject* OpenOnDay(int day) {
        engine::PlayerPrefs::SetInt("TotalPlayDay", day);
        DailyUI* panel = DailyUI::ShowDailyUI();
        // ASSERT_NE needs a void function, so a null panel is reported here and handed on to the
        // caller as nullptr.
        EXPECT_NE(panel, nullptr);
        Step();
        return panel ? panel->gameObject() : nullptr;
    }
    // The tile kinds under "daylayer", in order ("day_now", "day_skiped", "day_future").
    static std::vector<std::string> Tiles(engine::GameObject* panel) {
        std::vector<std::string> kinds;
        for (const auto& tile : TolvikUtils::FindObject(panel, "daylayer")->children())
            kinds.push_back(tile->name());
        return kinds;
    }
    void Close(engine::GameObject* panel) {
        engine::Destroy(panel);
        Step();
    }
};

TEST_F(DailyUITest, TheCycleCountsDaysPlayedAndShowsEarlierDaysAsTaken) {
    // A cycle has five tiles, so the current one is (day - 1) % 5: day 7 gives index 1, with one
    // tile before it and three after.
    struct Case {
        int day;
        std::vector<std::string> tiles;
    } cases[] = {
        {1, {"day_now", "day_future", "day_future", "day_future", "day_future"}},
        {5, {"day_skiped", "day_skiped", "day_skiped", "day_skiped", "day_now"}},
        {7, {"day_skiped", "day_now", "day_future", "day_future", "day_future"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("play day " + std::to_string(c.day));
        engine::GameObject* panel = OpenOnDay(c.day);
        std::vector<std::string> kinds;
        // Cuts off a suffix that starts with '('. Without one, find() returns npos and substr()
        // keeps the whole name.
        for (const std::string& name : Tiles(panel))
            kinds.push_back(name.substr(0, name.find('(')));
        EXPECT_EQ(kinds, c.tiles);
        engine::GameObject* second =
            TolvikUtils::FindObject(panel, "daylayer")->children()[1].get();
        // The label is the place in the cycle, not the play day: it reads "Day 2" on play day 7 as
        // well.
        EXPECT_EQ(TextAt(second, "day"), "Day 2");
        EXPECT_EQ(TextAt(second, "num"), "30");
        EXPECT_TRUE(Shown(panel, "get"));
        EXPECT_TRUE(Shown(panel, "getX2"));
        EXPECT_FALSE(Shown(panel, "geted"));
        Close(panel);
    }
}

TEST_F(DailyUITest, ClaimingPaysTodayOnceAndTheReopenedPanelOnlyCloses) {
    engine::GameObject* panel = OpenOnDay(7);
    EXPECT_TRUE(GM().HasDailyRewardToClaim());
    ClickButton(panel, "get");
    EXPECT_EQ(GM().GetCurrentDiamond(), 30);
    EXPECT_FALSE(GM().HasDailyRewardToClaim());
    EXPECT_EQ(StateOf(panel), DailyUI::kOutState);
    ASSERT_EQ(CountEvents("DailyGet"), 1);
    // The event carries the play day, 7, although the tile claimed is the second of its cycle.
    for (const auto& event : engine::Analytics::Events())
        if (event.name == "DailyGet")
            EXPECT_EQ(event.params, (engine::AnalyticsParams{{"day", 7}, {"isDouble", false}}));
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_EQ(engine::GameObject::Find("DailyUI"), nullptr);  // gone at the end of "@Out"

    // Same play day again: the claim has been remembered, so the panel offers just the closing
    // button and the wallet stays at 30.
    panel = OpenOnDay(7);
    EXPECT_EQ(Tiles(panel)[1].substr(0, 10), "day_skiped");
    EXPECT_FALSE(Shown(panel, "get"));
    EXPECT_FALSE(Shown(panel, "getX2"));
    EXPECT_TRUE(Shown(panel, "geted"));
    ClickButton(panel, "geted");
    EXPECT_EQ(StateOf(panel), DailyUI::kOutState);
    EXPECT_EQ(GM().GetCurrentDiamond(), 30);
}

TEST_F(DailyUITest, AWatchedVideoDoublesTodaysDiamonds) {
    // Day 2 pays 30, doubled to 60. The last case sets watched to true to show that a missing
    // video is enough to withhold the reward.
    struct Case {
        const char* what;
        bool available, watched;
        int diamonds;
    } cases[] = {{"watched", true, true, 60},
                 {"closed early", true, false, 0},
                 {"no video", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wallet and claim would otherwise carry over from the case before.
        engine::PlayerPrefs::DeleteAll();
        App().videoAvailable = c.available;
        App().videoWatched = c.watched;
        engine::GameObject* panel = OpenOnDay(2);
        ClickButton(panel, "getX2");
        EXPECT_EQ(GM().GetCurrentDiamond(), c.diamonds);
        // A video that failed or was cut short must leave the reward open for another try.
        EXPECT_EQ(GM().HasDailyRewardToClaim(), c.diamonds == 0);
        Close(panel);
    }
}

}  // namespace
}  // namespace slingball::ui_test
