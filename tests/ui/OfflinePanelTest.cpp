#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/OfflinePanel.h"

namespace slingball::ui_test {
namespace {

class OfflinePanelTest : public ResultPanelFixture {
protected:
    // The game left the foreground, `seconds` passed, and it came back.
    void AwayFor(double seconds) {
        GM().OnApplicationPause(true);
        engine::Time::AdvanceWallClock(seconds);
        GM().OnApplicationPause(false);
        Step();
    }
    static engine::GameObject* Panel() { return engine::GameObject::Find("OfflinePanel"); }
    // Long enough for every coin flight to land.
    void Settle() {
        for (int i = 0; i < 150; ++i) Step();
    }
};

TEST_F(OfflinePanelTest, AFirstStartPaysNothing) {
    // The fixture made the manager on a fresh save: nothing was stored to measure from.
    EXPECT_EQ(GM().GetCurrentCoin(), 0);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(engine::PlayerPrefs::GetString("BackGroundTime", "").empty());
}

TEST_F(OfflinePanelTest, FiveMinutesOrLessArePaidSilently) {
    AwayFor(240);
    EXPECT_EQ(GM().GetCurrentCoin(), 8);
    EXPECT_EQ(Panel(), nullptr);
    AwayFor(300);
    EXPECT_EQ(GM().GetCurrentCoin(), 18);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(OfflinePanelTest, ALongerAbsenceOffersTheCoinsOnThePanel) {
    struct Case {
        double seconds;
        int coins;
        const char* time;
    } cases[] = {{600, 20, "Away for 00:10"},
                 {10 * 3600, 1008, "Away for 10:00"},
                 {200 * 3600, 3144, "Away for 99:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        AwayFor(c.seconds);
        engine::GameObject* panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->activeInHierarchy());
        EXPECT_EQ(TextAt(panel, "coinNum"), std::to_string(c.coins));
        EXPECT_EQ(TextAt(panel, "@Offline:Time"), c.time);
        // Beneath the coin bar on the top canvas, which stays in sight.
        EXPECT_EQ(panel->transform()->GetSiblingIndex(), 0);
        EXPECT_EQ(GM().GetCurrentCoin(), 0);  // nothing is paid until the player takes it
        engine::Destroy(panel);
        Step();
    }
}

TEST_F(OfflinePanelTest, TakingPaysTheCoinsOnceAndThePanelLeaves) {
    AwayFor(600);
    ClickButton(Panel(), "BtnNo");
    EXPECT_EQ(GM().GetCurrentCoin(), 20);
    EXPECT_EQ(StateOf(Panel()), OfflinePanel::kOutState);
    EXPECT_EQ(CountEvents("OfflineGet"), 1);
    Settle();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(GM().GetCurrentCoin(), 20);
}

TEST_F(OfflinePanelTest, AWatchedVideoTriplesTheCoins) {
    AwayFor(600);
    ClickButton(Panel(), "BtnWatchGet");
    EXPECT_EQ(GM().GetCurrentCoin(), 60);
    const engine::AnalyticsEvent* get = nullptr;
    for (const auto& event : engine::Analytics::Events())
        if (event.name == "OfflineGet") get = &event;
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->params, (engine::AnalyticsParams{{"type", "video"}, {"doubleCoin", 20}}));
}

TEST_F(OfflinePanelTest, NoVideoNoCoinsAndTheOfferStays) {
    App().videoWatched = false;
    AwayFor(600);
    ClickButton(Panel(), "BtnWatchGet");
    EXPECT_EQ(GM().GetCurrentCoin(), 0);
    EXPECT_TRUE(Shown(Panel(), "BtnNo"));
}

TEST_F(OfflinePanelTest, ALeftOfferIsForfeitedAndTheNextMeasureStartsWhenItWasMade) {
    AwayFor(600);
    engine::Destroy(Panel());
    Step();
    AwayFor(120);
    EXPECT_EQ(GM().GetCurrentCoin(), 4);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(OfflinePanelTest, AClockSetBackPaysNothingAndNoHourTwice) {
    AwayFor(-2 * 3600);
    EXPECT_EQ(GM().GetCurrentCoin(), 0);
    EXPECT_EQ(Panel(), nullptr);
    // Forward again past the first leaving by four minutes: only those four are paid.
    AwayFor(2 * 3600 + 240);
    EXPECT_EQ(GM().GetCurrentCoin(), 8);
    EXPECT_EQ(Panel(), nullptr);
}

}  // namespace
}  // namespace slingball::ui_test
