/*
 * Checks the smaller parts around the level screen: the coin bar, the difficulty bar, the level
 * map, the fly-in tip and the tutorial overlay. Each is spawned or built under a test canvas, then
 * driven through its own methods or by raising the game manager's and skill manager's events, and
 * read back from its texts, positions and animator states. The coin bar keeps counters of its own
 * that trail the wallet while coins are in the air, so several tests compare the two. Components
 * that subscribe to manager events must be unsubscribed when destroyed, because those events
 * outlive them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PoolManager.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/CoinLayerLink.h"
#include "skills/SkillManager.h"
#include "tests/ui/HudFixture.h"
#include "ui/AnimationEventCallback.h"
#include "ui/CoinLayerUI.h"
#include "ui/DifficultProgress.h"
#include "ui/FlyTipPanel.h"
#include "ui/MapLayer.h"
#include "ui/PanelManager.h"
#include "ui/Tutorial.h"

namespace slingball::ui_test {
namespace {

using engine::GameObject;

// ---- Coin bar ------------------------------------------------------------------------------

class CoinLayerUITest : public HudFixture {
protected:
    CoinLayerUI* Bar() {
        CoinLayerUI* bar = CoinLayerUI::GetCoinUI();
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    // Coins in the air: the active copies under "Game".
    int Flying() const {
        int n = 0;
        // Landed coins stay in existence as inactive pooled objects, so the name alone would not
        // be enough.
        for (const auto& child : game->children())
            n += child->name() == "coinGot" && child->activeSelf();
        return n;
    }
};

TEST_F(CoinLayerUITest, GetCoinUISpawnsTheBarOnceUnderTopCanvas) {
    // The coins are added before the bar exists, so the 42 it shows must come from the wallet when
    // it is created.
    GM().AddCoin(42, false);
    CoinLayerUI* bar = Bar();
    EXPECT_EQ(bar->gameObject()->name(), "CoinLayer");
    EXPECT_EQ(bar->gameObject()->parent(), topCanvas);
    EXPECT_EQ(TextAt(bar->gameObject(), "coinNum"), "42");
    EXPECT_EQ(CoinLayerUI::GetCoinUI(), bar);
}

TEST_F(CoinLayerUITest, CoinStepKeepsAboutAHundredCoinsInTheAir) {
    const struct {
        int coins, step, flying;
    } cases[] = {{1, 1, 1},     {100, 1, 100}, {101, 1, 101},  {199, 1, 199},
                 {200, 2, 100}, {250, 2, 125}, {1999, 19, 105}};
    // The step is coins / 100 in whole numbers, but at least 1. So 199 coins still fly one by one,
    // 250 fly as 125 coins worth 2 each, and 1999 / 19 gives 105 flights.
    for (const auto& c : cases) {
        EXPECT_EQ(CoinLayerUI::CoinStep(c.coins), c.step) << c.coins;
        EXPECT_EQ(c.coins / CoinLayerUI::CoinStep(c.coins), c.flying) << c.coins;
    }
}

TEST_F(CoinLayerUITest, CoinFlightCreditsAtOnceCountsInAsCoinsLandAndEndsAtTheWallet) {
    CoinLayerUI* bar = Bar();
    GameObject* start = MakeImage("chest", canvas, {0, -400}, {50, 50});
    int changes = 0;
    GM().OnCoinChange.Add([&] { ++changes; });
    bar->CoinFly(start, 250);
    EXPECT_EQ(GM().GetCurrentCoin(), 250) << "the wallet is credited at once";
    EXPECT_EQ(bar->currentCoin, 0) << "the counter lags behind";
    Step();
    EXPECT_EQ(Flying(), 125);
    // Chosen so that some coins have landed and others have not; the counter must be strictly
    // between 0 and 250.
    RunFor(1.2);
    EXPECT_GT(bar->currentCoin, 0);
    EXPECT_LT(bar->currentCoin, 250);
    EXPECT_EQ(bar->currentCoin % 2, 0) << "each landing adds the step of 2";
    RunFor(1.0);
    EXPECT_EQ(bar->currentCoin, 250);
    EXPECT_EQ(TextAt(bar->gameObject(), "coinNum"), "250");
    // The wallet changes once for the whole flight; the 125 landings move just the bar's own
    // counter.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Flying(), 0) << "every coin went back to the pool";
}

TEST_F(CoinLayerUITest, DiamondsFlyOnePerUnitAtFullSpeedInPause) {
    CoinLayerUI* bar = Bar();
    GameObject* start = MakeImage("box", canvas, {0, -400}, {50, 50});
    // With scaled time stopped, the flight can only finish if it runs on unscaled time.
    engine::Time::SetTimeScale(0);
    bar->DiamondFly(start, 3);
    EXPECT_EQ(GM().GetCurrentDiamond(), 3);
    RunFor(2.3);
    EXPECT_EQ(bar->currentDiamond, 3);
    EXPECT_EQ(TextAt(bar->gameObject(), "diamondNum"), "3");
}

TEST_F(CoinLayerUITest, CountersFollowTheWalletEventsAndTheAnimations) {
    CoinLayerUI* bar = Bar();
    // This moves the shown counter and not the wallet, so the wallet event below replaces the 5
    // with 10 instead of adding up to 15.
    bar->AddCoinAni(5);
    EXPECT_EQ(TextAt(bar->gameObject(), "coinNum"), "5");
    GM().AddCoin(10, true);  // raises OnCoinChange: the wallet is shown again
    EXPECT_EQ(TextAt(bar->gameObject(), "coinNum"), "10");
    GM().AddDiamond(4, true);
    EXPECT_EQ(TextAt(bar->gameObject(), "diamondNum"), "4");
    GM().OnCoinHide.Invoke();
    EXPECT_EQ(StateOf(bar->gameObject(), ""), "CoinLayer@Hide");
    bar->DirectShow();
    EXPECT_EQ(StateOf(bar->gameObject(), ""), "CoinLayer@Idle");
    engine::Destroy(bar->gameObject());
    Step();
    // A handler left behind would be called on a destroyed bar the next time the wallet changes.
    EXPECT_TRUE(GM().OnCoinChange.Empty());
    EXPECT_TRUE(GM().OnCoinHide.Empty());
    EXPECT_TRUE(GM().OnDiamondChange.Empty());
}

TEST_F(CoinLayerUITest, LevelPayoutsLandOnTheRealBar) {
    GameObject* layer = CoinLayerLink::ShowCoinLayer();
    ASSERT_NE(layer, nullptr);
    CoinLayerUI* bar = layer->GetComponent<CoinLayerUI>();
    ASSERT_NE(bar, nullptr) << "the bar is spawned from its template";
    EXPECT_NE(CoinLayerLink::CoinGoal(layer), nullptr);
    EXPECT_NE(CoinLayerLink::DiamondGoal(layer), nullptr);
    // Reports arrivals without any flight: each call adds its amount straight to the bar's
    // counters.
    CoinLayerLink::CoinArrived(layer, 3);
    CoinLayerLink::DiamondArrived(layer, 1);
    EXPECT_EQ(bar->currentCoin, 3);
    EXPECT_EQ(bar->currentDiamond, 1);
    EXPECT_EQ(CoinLayerLink::ShowCoinLayer(), layer);
}

// ---- Difficulty bar ------------------------------------------------------------------------

class DifficultProgressTest : public HudFixture {
protected:
    DifficultProgress* Make() {
        GameObject* root =
            engine::GameObject::Create("difficulty", RectType(), canvas->transform());
        MakeImage("progress", root, {0, 0}, {100, 20});
        // Starts at x = 30, not 0, so the test can tell that the bar leaves the row's x alone.
        MakeImage("iconLayer", root, {30, 0}, {100, 20});
        GameObject* num = engine::GameObject::Create("num", RectType(), root->transform());
        num->AddComponent<engine::Text>();
        auto* bar = root->AddComponent<DifficultProgress>();
        Step();
        return bar;
    }
    static engine::Vector2 Pos(DifficultProgress* bar, const char* name) {
        return RT(TolvikUtils::FindObject(bar->gameObject(), name))->anchoredPosition();
    }
};

TEST_F(DifficultProgressTest, ShowsTheStreakAsStripIconRowAndBonus) {
    // The bonus is 100% plus 20% per level of the streak, which counts up to 15: 30 gives 400%.
    // The strip moves 80 units left for each level after the first, so 4 gives -240 and 13 gives
    // -960. The icon row rises 50 for every three levels, by (streak - 1) / 3 in whole numbers: 4
    // gives 50, and 13 and 15 both give 200.
    const struct {
        int streak;
        float x, y;
        const char* text;
    } cases[] = {{0, 0, 0, "100%"},
                 {1, 0, 0, "120%"},
                 {4, -240, 50, "180%"},
                 {13, -960, 200, "360%"},
                 {30, -1120, 200, "400%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streak);
        // Set before the bar is made, because it takes up its position from the streak at the
        // start.
        GM().SetMBigLevelFinishBeforeDie(c.streak);
        DifficultProgress* bar = Make();
        EXPECT_FLOAT_EQ(Pos(bar, "progress").x, c.x);
        EXPECT_FLOAT_EQ(Pos(bar, "iconLayer").y, c.y);
        EXPECT_FLOAT_EQ(Pos(bar, "iconLayer").x, 30) << "the icon row moves only up";
        EXPECT_EQ(TextAt(bar->gameObject(), "num"), c.text);
        engine::Destroy(bar->gameObject());
        Step();
    }
}

TEST_F(DifficultProgressTest, RefreshSlidesToTheNewPointOnASkillChange) {
    GM().SetMBigLevelFinishBeforeDie(4);
    DifficultProgress* bar = Make();
    GM().SetMBigLevelFinishBeforeDie(5);
    SkillManager::Instance()->OnSkillChange.Invoke();
    // The text changes at once within the event, while the strip needs the time below to slide to
    // its new place.
    EXPECT_EQ(TextAt(bar->gameObject(), "num"), "200%");
    RunFor(0.6);
    EXPECT_NEAR(Pos(bar, "progress").x, -320, 1e-3) << "80 units further left";
    EXPECT_NEAR(Pos(bar, "iconLayer").y, 50, 1e-3) << "the same icon row";
}

// ---- Level map -----------------------------------------------------------------------------

TEST(MapLayerRules, NextNotableLevelIsADiamondLevelOrTheNextSkillUnlock) {
    // The search starts after b, so 12 gives 18 and not itself, and 0 means that nothing was
    // found. A skill level of 99 is out of reach, which leaves the diamond rule to decide alone.
    // With 5 and 7 the diamond level 6 comes before the skill.
    const struct {
        int b, skill, expected;
    } cases[] = {
        {15, 99, 18},               // a multiple of 6
        {15, 16, 16},               // the skill level comes first
        {12, 99, 18},               // the counter goes 2 .. 7 over 13 .. 17
        {18, 99, 0},                // the counter passes 8 after 19
        {18, 19, 19}, {19, 20, 0},  // the last digit 9 gives up at once
        {1, 99, 6},   {5, 7, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLayer::NextNotableLevel(c.b, c.skill), c.expected) << c.b << " " << c.skill;
}

TEST(MapLayerRules, FinalLevelAndNextRegion) {
    // The final level is b rounded up to a multiple of ten. The next region is (b - 1) / 10 + 2 in
    // whole numbers: 15 gives 3 and 50 gives 6, while 51 would give 7 and wraps round to 1.
    EXPECT_EQ(MapLayer::FinalLevel(15), 20);
    EXPECT_EQ(MapLayer::FinalLevel(1), 10);
    EXPECT_EQ(MapLayer::NextRegion(15), 3);
    EXPECT_EQ(MapLayer::NextRegion(1), 2);
    EXPECT_EQ(MapLayer::NextRegion(50), 6);
    EXPECT_EQ(MapLayer::NextRegion(51), 1);
}

class MapLayerTest : public HudFixture {
protected:
    GameObject* Map(int b, int skillLevel) {
        GameObject* panel = Spawn("UI/Prefabs/InLevelPanel", canvas);
        auto* map = TolvikUtils::FindComponent<MapLayer>(panel, "MapLayer");
        // Has to be set before Build(), which uses it to choose the second level on the map.
        map->nextUnlcockSkillLevel = skillLevel;
        map->Build(b);
        return map->gameObject();
    }
};

TEST_F(MapLayerTest, BigLevelFifteenShowsItselfTheDiamondLevelAndTwenty) {
    GameObject* map = Map(15, 16);
    EXPECT_EQ(TextAt(map, "Map/1/num"), "15");
    EXPECT_TRUE(Shown(map, "Map/1/now"));
    EXPECT_EQ(TextAt(map, "Map/2/num"), "16");
    EXPECT_FALSE(Shown(map, "Map/2/now"));
    // Level 16 is notable for its skill, so it gets the chest; with the skill out of reach below,
    // the diamond level 18 takes its place.
    EXPECT_TRUE(Shown(map, "Map/2/hint/chestbox"));
    EXPECT_EQ(TextAt(map, "final/num"), "20");
    EXPECT_TRUE(Shown(map, "Next/3"));
    EXPECT_FALSE(Shown(map, "Next/2"));
    EXPECT_EQ(TextAt(map, "Next/mapname"), "Frozen Peak");

    map = Map(15, 99);
    EXPECT_EQ(TextAt(map, "Map/2/num"), "18");
    EXPECT_TRUE(Shown(map, "Map/2/hint/diamondbox"));
    EXPECT_FALSE(Shown(map, "Map/2/hint/chestbox"));
}

TEST_F(MapLayerTest, AMultipleOfTenShowsOnlyTheFinal) {
    // 20 is its own final level, so there is nothing to put in the two places before it.
    GameObject* map = Map(20, 99);
    EXPECT_FALSE(Shown(map, "Map/1"));
    EXPECT_FALSE(Shown(map, "Map/2"));
    EXPECT_EQ(TextAt(map, "final/num"), "20");
    EXPECT_TRUE(Shown(map, "final/now"));
}

// ---- Fly-in tip and tutorial ---------------------------------------------------------------

TEST_F(HudFixture, FlyTipShowsItsTextAndGoesAtTheEndOfItsAnimation) {
    FlyTipPanel* tip = PanelManager::Create<FlyTipPanel>(
        FlyTipPanel::kTemplate, canvas->transform(),
        [](FlyTipPanel* p) { p->SetText("No video right now."); });
    ASSERT_NE(tip, nullptr);
    // The tip destroys itself, so its life is followed through a reference: still there after 1 s,
    // gone by 2.2 s.
    engine::Ref<FlyTipPanel> ref(tip);
    EXPECT_EQ(tip->Text(), "No video right now.");
    engine::Time::SetTimeScale(0);  // tips fly in pause too
    RunFor(1);
    EXPECT_TRUE(ref);
    RunFor(1.2);
    EXPECT_FALSE(ref);
}

class TutorialTest : public HudFixture {
protected:
    Tutorial* Open(const char* path) {
        GameObject* go = Spawn(path, canvas);
        return go ? go->GetComponent<Tutorial>() : nullptr;
    }
};

TEST_F(TutorialTest, HidesWhileDeadReturnsWithTheRebirthAndLeavesAtTheFinish) {
    for (const char* path : {"UI/Prefabs/tutorial1", "UI/Prefabs/tutorial2"}) {
        SCOPED_TRACE(path);
        Tutorial* tutorial = Open(path);
        ASSERT_NE(tutorial, nullptr);
        // Held from the start because the overlay is first hidden and later destroyed, and the raw
        // pointer would dangle after that.
        engine::Ref<GameObject> go(tutorial->gameObject());
        GM().OnLevelFail.Invoke();
        EXPECT_FALSE(go->activeSelf());
        GM().OnLevelReborn.Invoke();
        EXPECT_TRUE(go->activeSelf());
        GM().OnLevelFinish.Invoke();
        EXPECT_EQ(StateOf(go.Get(), ""), Tutorial::kOutState);
        RunFor(0.5);
        EXPECT_FALSE(go) << "the out animation ends by destroying the overlay";
        // All three subscriptions must be gone, both for safety and so that the second template
        // starts with empty events.
        EXPECT_TRUE(GM().OnLevelFinish.Empty());
        EXPECT_TRUE(GM().OnLevelFail.Empty());
        EXPECT_TRUE(GM().OnLevelReborn.Empty());
    }
}

TEST_F(TutorialTest, AnOverlayHiddenByADeathStillGoesAtTheEndOfItsLesson) {
    Tutorial* tutorial = Open("UI/Prefabs/tutorial2");
    engine::Ref<GameObject> go(tutorial->gameObject());
    GM().OnLevelFail.Invoke();
    tutorial->HideAndDestroy();
    // One step is enough here, whereas a visible overlay first plays its out animation. A hidden
    // one has to go without waiting for it.
    Step();
    EXPECT_FALSE(go);
    // Raised after the overlay is destroyed: a subscription left behind would call into a dead
    // object.
    GM().OnLevelFinish.Invoke();  // no longer listened to
}

}  // namespace
}  // namespace slingball::ui_test
