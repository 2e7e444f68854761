/*
 * Checks the panel shown after a big level: which ways on it offers, what the reward videos pay
 * and how it leaves the scene. The tests place the player at the end of a level, set the pickups
 * and chest keys, and only then open the panel, which draws from those values. Rewards are
 * measured as wallet differences taken around a click, and the fixture's video switches decide
 * whether that click may pay. Where one test opens several panels, it destroys the old one and
 * steps a frame in between. The short-lived success word is tested here too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/FlyTipPanel.h"
#include "ui/SuccessPanel.h"
#include "ui/SuccessText.h"
#include "ui/chestroom/ChestRoomPanel.h"

namespace slingball::ui_test {
namespace {

class SuccessPanelTest : public ResultPanelFixture {
protected:
    // The end of big level `big` with the level's pickups and `keys` chest keys held.
    SuccessPanel* Finish(int big, int coins, int diamonds, int keys = 0) {
        GoTo(big, 3);
        GM().currentLevelCollectCoin = coins;
        GM().currentLevelCollectDiamond = diamonds;
        engine::PlayerPrefs::SetInt("CHEST_KEY_NUM", keys);
        SuccessPanel* panel = Open<SuccessPanel>(SuccessPanel::kTemplate);
        EXPECT_NE(panel, nullptr);
        Step();
        return panel;
    }
};

// One row of expectations: the level and keys going in, and which parts must be visible. `diamond`
// stands for both the diamond count and its board.
struct ButtonCase {
    int big;
    int keys;
    bool x2, x5, cont, chest, diamond;
};

TEST_F(SuccessPanelTest, OffersTheWaysOnThatTheLevelAndTheKeysAllow) {
    const ButtonCase cases[] = {
        {3, 0, true, false, true, false, false},   // a plain level: double the coins
        {14, 0, false, true, true, false, true},   // a diamond level: five times
        {14, 2, false, true, true, false, true},   // two keys change nothing
        {3, 3, false, false, false, true, false},  // three keys: the chest room only
        {14, 3, false, false, false, true, true},
    };
    for (const ButtonCase& c : cases) {
        // Names the row in failure messages, which would otherwise all point to the same lines.
        SCOPED_TRACE("big level " + std::to_string(c.big) + ", keys " + std::to_string(c.keys));
        engine::GameObject* panel = Finish(c.big, 30, 2, c.keys)->gameObject();
        EXPECT_EQ(Shown(panel, "X2"), c.x2);
        EXPECT_EQ(Shown(panel, "X5"), c.x5);
        EXPECT_EQ(Shown(panel, "Continue"), c.cont);
        EXPECT_EQ(Shown(panel, "ChestRoom"), c.chest);
        EXPECT_EQ(Shown(panel, "diamond"), c.diamond);
        EXPECT_EQ(Shown(panel, "DiamondBoard"), c.diamond);
        // The gold keys fill from the left: with 2 keys held, key1 and key2 are gold and key3 is
        // not.
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(Shown(panel, "KeyLayer/key" + std::to_string(k) + "/gold"), k <= c.keys);
        // Removed with a frame stepped, so the next row does not run beside this panel.
        engine::Destroy(panel);
        Step();
    }
}

TEST_F(SuccessPanelTest, ShowsTheBigLevelsPickupsAndTheLevelStrip) {
    engine::GameObject* panel = Finish(7, 30, 2)->gameObject();
    EXPECT_EQ(TextAt(panel, "coinNum"), "30");
    EXPECT_EQ(TextAt(panel, "diamondNum"), "2");
    EXPECT_EQ(TextAt(panel, "LevelLayer/NowLevel/num"), "7");
    EXPECT_EQ(TextAt(panel, "LevelLayer/NextLevel/num"), "8");
    // The panel opens at the third small level, so the first two dots are filled and the third is
    // marked as current. The second loop checks the opposite marks, since a dot showing both would
    // pass the first.
    for (const char* dot : {"LevelLayer/1/fill", "LevelLayer/2/fill", "LevelLayer/3/now"})
        EXPECT_TRUE(Shown(panel, dot)) << dot;
    for (const char* dot : {"LevelLayer/1/now", "LevelLayer/2/now", "LevelLayer/3/fill"})
        EXPECT_FALSE(Shown(panel, dot)) << dot;
    // Big level 7 unlocks no skill and is a diamond level.
    EXPECT_FALSE(Shown(panel, "LevelLayer/chestbox"));
    EXPECT_TRUE(Shown(panel, "LevelLayer/diamondbox"));
}

TEST_F(SuccessPanelTest, TimesFiveOnADiamondLevelPaysFourTimesMoreWhenWatched) {
    engine::GameObject* panel = Finish(14, 30, 2)->gameObject();
    // Read after the panel has opened, so the differences hold only what the video adds.
    int coins = GM().GetCurrentCoin();
    int diamonds = GM().GetCurrentDiamond();
    ClickButton(panel, "X5");
    // Five times in total means four times on top: 30 coins add 120 and 2 diamonds add 8. The
    // labels show the full sums, 150 and 10.
    EXPECT_EQ(GM().GetCurrentCoin(), coins + 120);
    EXPECT_EQ(GM().GetCurrentDiamond(), diamonds + 8);
    EXPECT_EQ(TextAt(panel, "coinNum"), "150");
    EXPECT_EQ(TextAt(panel, "diamondNum"), "10");
    // Once paid, neither multiplier may be offered again, and Continue must stay or the player
    // would be stuck.
    EXPECT_FALSE(Shown(panel, "X5"));
    EXPECT_FALSE(Shown(panel, "X2"));
    EXPECT_TRUE(Shown(panel, "Continue"));
}

TEST_F(SuccessPanelTest, DoubleOnAPlainLevelPaysTheCoinsOnceMore) {
    engine::GameObject* panel = Finish(3, 30, 2)->gameObject();
    int coins = GM().GetCurrentCoin();
    int diamonds = GM().GetCurrentDiamond();
    ClickButton(panel, "X2");
    // Doubling adds the 30 coins once more, so the label reads 60. The 2 diamonds picked up are
    // not multiplied on a plain level.
    EXPECT_EQ(GM().GetCurrentCoin(), coins + 30);
    EXPECT_EQ(GM().GetCurrentDiamond(), diamonds);
    EXPECT_EQ(TextAt(panel, "coinNum"), "60");
    EXPECT_FALSE(Shown(panel, "X2"));
}

TEST_F(SuccessPanelTest, NoRewardWithoutAWatchedVideo) {
    struct Case {
        const char* what;
        // In the first case `watched` stays true, so only the absence of a video can be what stops
        // the reward.
        bool available, watched;
    } cases[] = {{"no video to show", false, true}, {"video closed early", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App().videoAvailable = c.available;
        App().videoWatched = c.watched;
        engine::GameObject* panel = Finish(14, 30, 2)->gameObject();
        int coins = GM().GetCurrentCoin();
        ClickButton(panel, "X5");
        EXPECT_EQ(GM().GetCurrentCoin(), coins);
        EXPECT_EQ(TextAt(panel, "coinNum"), "30");
        // The offer must survive a failed attempt, so the player can try again.
        EXPECT_TRUE(Shown(panel, "X5"));
        // With no video to show the player is told so by the fly-in tip.
        engine::GameObject* tip = engine::GameObject::Find("FlyTextUI");
        EXPECT_EQ(tip != nullptr, !c.available);
        if (tip) {
            EXPECT_EQ(tip->GetComponent<FlyTipPanel>()->Text(),
                      "No video right now. Please try again later.");
            // A tip left over from the first case would be found in the second, where none is
            // expected.
            engine::Destroy(tip);
        }
        engine::Destroy(panel);
        Step(40);  // past the button's cooldown
    }
}

TEST_F(SuccessPanelTest, ContinueReloadsTheSceneOnceForQuickPresses) {
    engine::GameObject* panel = Finish(3, 30, 2)->gameObject();
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    ASSERT_EQ(sceneBuilds, 1);
    // The Ref turns false once its object is destroyed, so it can be tested after the reload; the
    // plain pointer could not.
    engine::Ref<engine::GameObject> oldCanvas(canvas);
    ClickButton(panel, "Continue");
    // The second press comes before the reload has run. It must not queue another, so the build
    // count goes from 1 to 2 and no further.
    ClickButton(panel, "Continue");
    RunFor(4);
    EXPECT_EQ(sceneBuilds, 2);
    EXPECT_FALSE(oldCanvas);
}

TEST_F(SuccessPanelTest, TheChestRoomButtonOpensTheChestRoomAndWaitsForIt) {
    engine::GameObject* panel = Finish(3, 30, 2, 3)->gameObject();
    ClickButton(panel, "ChestRoom");
    ClickButton(panel, "ChestRoom");
    RunFor(4);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    EXPECT_EQ(canvas->GetComponentsInChildren<ChestRoomPanel>().size(), 1u);
    // The scene must not be rebuilt while the chest room is open, and opening it twice in quick
    // succession gives one room. Entering spends no keys; all 3 are still held.
    EXPECT_EQ(sceneBuilds, 1);
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 3);
}

TEST_F(SuccessPanelTest, HidesTheCoinLayerPanelOnTheCanvas) {
    // Created before the panel opens, because the panel hides it while opening.
    engine::GameObject* coinLayer = engine::GameObject::Create(
        "CoinLayer", RectType(), engine::GameObject::Find("Canvas")->transform());
    Finish(3, 30, 2);
    EXPECT_FALSE(coinLayer->activeSelf());
}

TEST_F(SuccessPanelTest, SuccessTextShowsOneOfTheFiveWordsAndGoesWhenItsAnimationEnds) {
    std::set<std::string> words;
    // The word is picked from five, so the test accepts any of the paths text_01 to text_05
    // instead of a fixed one.
    for (int i = 1; i <= 5; ++i) words.insert("UI/Textures/Finish/Text/text_0" + std::to_string(i));
    SuccessText* text = Open<SuccessText>(SuccessText::kTemplate);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->image.Get(), nullptr);
    ASSERT_NE(text->image->sprite, nullptr);
    EXPECT_TRUE(words.count(text->image->sprite->Path())) << text->image->sprite->Path();
    engine::Ref<SuccessText> ref(text);
    // The two checks bracket the lifetime: still there after 60 frames, gone after 80.
    Step(60);
    EXPECT_TRUE(ref);
    Step(20);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace slingball::ui_test
