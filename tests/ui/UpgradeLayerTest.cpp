/*
 * Checks the layer that sells longer time and slow motion, for coins or for a watched video. Coins
 * and levels are written to PlayerPrefs before the layer is instantiated, and the game manager
 * reads the same keys, so a test can also change the balance behind the layer's back. The tests
 * then click an upgrade or change the coins, and compare levels and balance with the offer shown.
 * The bars that draw the seconds are driven directly through their setter.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/FlyTipPanel.h"
#include "ui/UpgradeLayer.h"

namespace slingball::ui_test {
namespace {

using engine::PlayerPrefs;

class UpgradeLayerTest : public ResultPanelFixture {
protected:
    // The panel opened with `coins` held and the two upgrades at `time` and `slow`.
    engine::GameObject* Open(int coins, int time = 1, int slow = 1) {
        PlayerPrefs::SetInt("Coin", coins);
        PlayerPrefs::SetInt("CurrentLifeTimePropertyLevel", time);
        PlayerPrefs::SetInt("CurrentSlowPropertyLevel", slow);
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::GameObject* go =
            TolvikUtils::InstantiateTemplate(UpgradeLayer::kTemplate, canvas->transform());
        EXPECT_NE(go, nullptr);
        Step();
        return go;
    }
    // Reads only the button's flag, not whether it is visible. The name must belong to an object
    // with a Button, since the result is used without a null check.
    static bool Interactable(engine::GameObject* root, const char* name) {
        return TolvikUtils::FindComponent<engine::Button>(root, name)->interactable;
    }
    static engine::Image* Bar(engine::GameObject* root, const char* name) {
        return TolvikUtils::FindComponent<engine::Image>(root, name);
    }
    // Each bar has a BarFire of its own, so the bar is found first and the tip searched for below
    // it.
    static float TipX(engine::GameObject* root, const char* bar) {
        engine::GameObject* tip =
            TolvikUtils::FindObject(TolvikUtils::FindObject(root, bar), "BarFire");
        return RT(tip)->anchoredPosition().x;
    }
};

TEST_F(UpgradeLayerTest, TheTimeDisplayDrawsTheSecondsOnThreeBars) {
    engine::GameObject* root = Open(0);
    UpgradeLayer* layer = root->GetComponent<UpgradeLayer>();
    // The width is needed because the tip's position is measured from the middle of the bar.
    float w = RT(TolvikUtils::FindObject(root, "TimeBar3"))->rect().width;
    layer->SetTimeText(40);
    for (const char* bar : {"TimeBar", "TimeBar2", "TimeBar3"})
        EXPECT_TRUE(Shown(root, bar)) << bar;
    // A bar holds 15 seconds. Of 40, the first two bars take 30 and the third the remaining 10,
    // which is 10/15 or two thirds. Only the bar where the time ends carries the fire.
    EXPECT_FLOAT_EQ(Bar(root, "TimeBar3")->fillAmount(), 2.f / 3);
    EXPECT_TRUE(Shown(root, "TimeBar3/BarFire"));
    EXPECT_FALSE(Shown(root, "TimeBar2/BarFire"));
    // The tip sits at the end of the fill. Subtracting half the width turns a distance from the
    // left edge into one from the centre, so two thirds of w lies at w/6.
    EXPECT_NEAR(TipX(root, "TimeBar3"), 2.f / 3 * w - w / 2, 1e-3);

    layer->SetTimeText(30);
    // At exactly 30 the second bar is full and keeps the fire; the third is hidden instead of
    // being shown empty. The same holds one bar lower at 15.
    EXPECT_FLOAT_EQ(Bar(root, "TimeBar2")->fillAmount(), 1);
    EXPECT_TRUE(Shown(root, "TimeBar2/BarFire"));
    EXPECT_FALSE(Shown(root, "TimeBar3"));

    layer->SetTimeText(15);
    EXPECT_FALSE(Shown(root, "TimeBar2"));
    EXPECT_FLOAT_EQ(Bar(root, "TimeBar")->fillAmount(), 1);
}

TEST_F(UpgradeLayerTest, ShowsEachUpgradesLevelSecondsAndNextPrice) {
    engine::GameObject* root = Open(1000, 3, 2);
    EXPECT_EQ(TextAt(root, "Time/@upgrade:time"), "Time Lv.3\n15.6s");
    EXPECT_EQ(TextAt(root, "Slow/@upgrade:slow"), "Slow Motion Lv.2\n3.07s");
    // The price follows each upgrade's own level: 140 for time at level 3, 90 for slow motion at
    // level 2. With 1000 coins both can be paid for, so the coin layers are the ones in use.
    EXPECT_EQ(TextAt(root, "Time/coinLayer/num"), "140");
    EXPECT_EQ(TextAt(root, "Slow/coinLayer/num"), "90");
    // 15.6 seconds fill the first bar and put 0.6 into the second.
    EXPECT_NEAR(Bar(root, "TimeBar2")->fillAmount(), 0.6f / 15, 1e-5);
}

TEST_F(UpgradeLayerTest, CoinsEqualToThePriceBuyTheLevelAndTheCountdownGrows) {
    // Exactly the price at level 1, so the test fails if the check asks for more coins than the
    // price.
    engine::GameObject* root = Open(60);
    EXPECT_TRUE(Shown(root, "Time/coinLayer"));
    EXPECT_FALSE(Shown(root, "Time/videoLayer"));
    ClickButton(root, "Time");
    EXPECT_EQ(GM().GetCurrentCoin(), 0);
    EXPECT_EQ(GM().GetCurrentLifeTimePropertyLevel(), 2);
    EXPECT_FLOAT_EQ(GM().GetCurrentLifeTime(), 15.3f);
    EXPECT_EQ(TextAt(root, "Time/@upgrade:time"), "Time Lv.2\n15.3s");
    EXPECT_EQ(CountEvents("timeUpgrade"), 1);
    // With nothing left, both upgrades are offered for a video.
    EXPECT_TRUE(Shown(root, "Time/videoLayer"));
    EXPECT_TRUE(Shown(root, "Slow/videoLayer"));
    EXPECT_NE(engine::GameObject::Find("UpGradeParticle"), nullptr);
    // The next start of a big level takes the new length.
    GM().BigLevelStart();
    EXPECT_FLOAT_EQ(GM().mCurrentLeftTime, 15.3f);
}

TEST_F(UpgradeLayerTest, WithoutTheCoinsAWatchedVideoBuysTheLevel) {
    struct Case {
        const char* what;
        bool available, watched;
        int level;
    } cases[] = {
        {"watched", true, true, 2}, {"closed early", true, false, 1}, {"no video", false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App().videoAvailable = c.available;
        App().videoWatched = c.watched;
        engine::GameObject* root = Open(10);
        EXPECT_TRUE(Shown(root, "Slow/videoLayer"));
        ClickButton(root, "Slow");
        EXPECT_EQ(GM().GetCurrentSlowPropertyLevel(), c.level);
        EXPECT_EQ(GM().GetCurrentCoin(), 10);
        engine::Destroy(root);
        Step();
    }
}

TEST_F(UpgradeLayerTest, AtLevel100TheLastLevelIsForSaleAndThenTheButtonShowsTheMaximum) {
    // Level 100 still has a price, so it is not the end; the purchase leads to 101, where the
    // maximum is shown.
    engine::GameObject* root = Open(20000, 100);
    EXPECT_EQ(TextAt(root, "Time/coinLayer/num"), "15780");
    EXPECT_FALSE(Shown(root, "Time/@upgrade:max"));
    ClickButton(root, "Time");
    EXPECT_EQ(GM().GetCurrentLifeTimePropertyLevel(), 101);
    EXPECT_EQ(GM().GetCurrentCoin(), 20000 - 15780);
    EXPECT_TRUE(Shown(root, "Time/@upgrade:max"));
    // At the maximum neither offer may remain and the button is dead. Slow motion is still at
    // level 1 and stays for sale, as the two upgrades have separate limits.
    EXPECT_FALSE(Shown(root, "Time/coinLayer"));
    EXPECT_FALSE(Shown(root, "Time/videoLayer"));
    EXPECT_FALSE(Interactable(root, "Time"));
    EXPECT_TRUE(Interactable(root, "Slow"));
}

TEST_F(UpgradeLayerTest, AnyChangeOfCoinsSwitchesBetweenTheCoinAndTheVideoOffer) {
    engine::GameObject* root = Open(0);
    EXPECT_TRUE(Shown(root, "Time/videoLayer"));
    // No frame is stepped after the payment, so the layer must redraw on the change of coins
    // itself. It redraws both upgrades, though neither was clicked.
    GM().AddCoin(60, true);
    EXPECT_TRUE(Shown(root, "Time/coinLayer"));
    EXPECT_FALSE(Shown(root, "Time/videoLayer"));
    EXPECT_FALSE(Shown(root, "Slow/videoLayer"));
}

TEST_F(UpgradeLayerTest, TooFewCoinsBehindTheOffersBackChangeNothingAndTellThePlayer) {
    engine::GameObject* root = Open(60);
    // The layer still shows the coin offer from when 60 were held. The click must therefore check
    // the balance anew and not rely on what is drawn.
    PlayerPrefs::SetInt("Coin", 59);  // spent without a wallet event
    ClickButton(root, "Time");
    EXPECT_EQ(GM().GetCurrentLifeTimePropertyLevel(), 1);
    EXPECT_EQ(GM().GetCurrentCoin(), 59);
    engine::GameObject* tip = engine::GameObject::Find("FlyTextUI");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetComponent<FlyTipPanel>()->Text(), "Not enough to pay for this!");
}

}  // namespace
}  // namespace slingball::ui_test
