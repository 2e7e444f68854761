/*
 * Checks the in-level HUD panel: its countdown bars, hurry state, home and continue overlays,
 * level dots, reward markers and pause button. Tests open a copy of the shipped template on the
 * fixture's canvas, drive it through its methods, manager events or clicks, and read object
 * activity, animator states and texts. The level is read when the panel starts, so GoTo has to
 * come before Open, or SetLevelInfo has to be called afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "ball/HandlePanel.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "skills/SkillManager.h"
#include "tests/ui/HudFixture.h"
#include "ui/InLevelPanel.h"

namespace slingball::ui_test {
namespace {

constexpr const char* kTemplate = "UI/Prefabs/InLevelPanel";
// Indexed from 0 in the helpers and case tables, so index 2 is TimeBar3, the first bar to empty as
// the countdown falls.
const char* const kBars[3] = {"TimeBar", "TimeBar2", "TimeBar3"};

class InLevelPanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The flag is static and outlives a test, and a panel opened at home uses it up, so it is
        // set again for each test.
        InLevelPanel::needShowLogo = true;
    }

    InLevelPanel* Open() {
        engine::GameObject* go = Spawn(kTemplate, canvas);
        InLevelPanel* panel = go ? go->GetComponent<InLevelPanel>() : nullptr;
        EXPECT_NE(panel, nullptr);
        Step();  // Start: the first-touch subscription and the level info
        return panel;
    }
    engine::GameObject* Root(InLevelPanel* panel) { return panel->gameObject(); }

    float Fill(InLevelPanel* panel, int bar) {
        return TolvikUtils::FindComponent<engine::Image>(Root(panel), kBars[bar])->fillAmount();
    }
    engine::RectTransform* Tip(InLevelPanel* panel, int bar) {
        engine::GameObject* go =
            TolvikUtils::FindObject(Root(panel), std::string(kBars[bar]) + "/BarFire");
        return static_cast<engine::RectTransform*>(go->transform());
    }
    float BarWidth(InLevelPanel* panel, int bar) {
        engine::GameObject* go = TolvikUtils::FindObject(Root(panel), kBars[bar]);
        return static_cast<engine::RectTransform*>(go->transform())->rect().width;
    }
    void FirstTouch() { GameObject()->GetComponent<HandlePanel>()->OnMoveStart.Invoke(); }
    static int Logins() {
        int n = 0;
        for (const auto& e : engine::Analytics::Events()) n += e.name == "login";
        return n;
    }
    engine::GameObject* GameObject() { return TolvikUtils::FindObject(canvas, "HandlePanel"); }
};

struct BarCase {
    float leftTime;
    bool shown[3];
    float fill[3];  // of the shown bars
    int tip;        // the only tip shown
};

// A bar stands for 15 seconds. 40 gives two full bars and 10/15 of the third; 22.5 gives one full
// bar and 7.5/15 = 0.5 of the second. At exactly 30 or 15 the emptied bar is already hidden and
// the tip sits at the full end of the bar before it. The first bar stays shown even at 0, and -2
// is drawn like 0.
TEST_F(InLevelPanelTest, TimeBarsShowTheCountdownInStretchesOfFifteenSeconds) {
    const BarCase cases[] = {
        {40, {true, true, true}, {1, 1, 10.f / 15}, 2}, {30, {true, true, false}, {1, 1, 0}, 1},
        {22.5f, {true, true, false}, {1, 0.5f, 0}, 1},  {15, {true, false, false}, {1, 0, 0}, 0},
        {6, {true, false, false}, {0.4f, 0, 0}, 0},     {-2, {true, false, false}, {0, 0, 0}, 0},
    };
    InLevelPanel* panel = Open();
    for (const BarCase& c : cases) {
        SCOPED_TRACE("leftTime " + std::to_string(c.leftTime));
        panel->SetTimeText(c.leftTime);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Shown(Root(panel), kBars[i]), c.shown[i]) << "bar " << i + 1;
            if (c.shown[i]) {
                EXPECT_NEAR(Fill(panel, i), c.fill[i], 1e-4) << "bar " << i + 1;
            }
            EXPECT_EQ(Tip(panel, i)->gameObject()->activeSelf(), i == c.tip) << "tip " << i + 1;
        }
        // The tip's x is measured from the bar's centre: fill 0.4 puts it at 0.4w - 0.5w = -0.1w,
        // and fill 1 at +0.5w.
        float w = BarWidth(panel, c.tip);
        EXPECT_NEAR(Tip(panel, c.tip)->anchoredPosition().x, c.fill[c.tip] * w - 0.5f * w, 1e-3);
    }
}

// The fill stops at 1 but the tip does not: 60 seconds leave 30 for the third bar, 30 / 15 = 2, so
// x is 2w - 0.5w = 1.5w. The tip's y must stay as it was.
TEST_F(InLevelPanelTest, AboveFortyFiveSecondsTheLastTipRunsPastItsFullBar) {
    InLevelPanel* panel = Open();
    const float y = Tip(panel, 2)->anchoredPosition().y;
    panel->SetTimeText(60);
    float w = BarWidth(panel, 2);
    EXPECT_FLOAT_EQ(Fill(panel, 2), 1);
    EXPECT_NEAR(Tip(panel, 2)->anchoredPosition().x, 2 * w - 0.5f * w, 1e-3);
    EXPECT_FLOAT_EQ(Tip(panel, 2)->anchoredPosition().y, y);
}

// Repeated calls on the same side of the limit must not restart the animation. A restart would put
// normalizedTime back to the beginning, so the time already played is the lower bound for the next
// reading.
TEST_F(InLevelPanelTest, HurryStateStartsAndEndsOnceAtThreeSeconds) {
    InLevelPanel* panel = Open();
    engine::Animator* time =
        TolvikUtils::FindObject(Root(panel), "TimeTextRoot")->GetComponent<engine::Animator>();
    panel->SetTimeText(2.9f);
    EXPECT_TRUE(panel->isHurryColor);
    EXPECT_EQ(time->GetCurrentStateName(), "TimeTextRoot@ShakeIn");
    Step(6);
    float played = time->GetCurrentAnimatorStateInfo().normalizedTime;
    // Without visible progress the comparison below would hold even after a restart.
    ASSERT_GT(played, 0);
    panel->SetTimeText(2.9f);  // already hurrying: the shake goes on undisturbed
    EXPECT_GE(time->GetCurrentAnimatorStateInfo().normalizedTime, played);

    panel->SetTimeText(5);
    EXPECT_FALSE(panel->isHurryColor);
    EXPECT_EQ(time->GetCurrentStateName(), "TimeTextRoot@Idle");
    Step(6);
    played = time->GetCurrentAnimatorStateInfo().normalizedTime;
    panel->SetTimeText(6);
    EXPECT_GE(time->GetCurrentAnimatorStateInfo().normalizedTime, played);
    panel->SetTimeText(-2);  // a negative time counts as 0
    EXPECT_TRUE(panel->isHurryColor);
}

TEST_F(InLevelPanelTest, TheFirstPanelOpensAtHomeWithTheLogoLaterOnesWithout) {
    InLevelPanel* first = Open();
    EXPECT_TRUE(first->isShow);
    EXPECT_TRUE(first->isCurrentHomeShow);
    EXPECT_FALSE(first->needShowHome);
    EXPECT_TRUE(Shown(Root(first), "LogoLayer"));
    EXPECT_TRUE(Shown(Root(first), "@Inlevel:Hintstart"));
    EXPECT_FALSE(Shown(Root(first), "@Inlevel:HintContinue"));
    EXPECT_EQ(StateOf(Root(first), ""), "InLevelPanel@HomeIn");
    EXPECT_EQ(TextAt(Root(first), "@Inlevel:Hintstart"), "Drag to aim, let go to shoot");

    engine::Destroy(Root(first));
    Step();
    InLevelPanel* second = Open();
    EXPECT_TRUE(second->isCurrentHomeShow);
    EXPECT_FALSE(Shown(Root(second), "LogoLayer"));
}

TEST_F(InLevelPanelTest, TheHomeOverlayLeavesInRealTimeWhileTheFirstTouchSlowsTheGame) {
    GoTo(2, 1);
    InLevelPanel* panel = Open();
    RunFor(0.5);  // the home overlay is in
    FirstTouch();
    // RunFor counts real time: 0.4 s at scale 0.05 is only 0.02 s of game time, so an overlay
    // animated on game time would hardly have moved.
    engine::Time::SetTimeScale(0.05f);  // holding the finger
    RunFor(0.4);
    engine::Time::SetTimeScale(1);
    auto* logo = TolvikUtils::FindObject(Root(panel), "LogoLayer")->transform();
    EXPECT_GT(logo->localPosition().y, 1200) << "the logo flew off the screen";
    EXPECT_NEAR(TolvikUtils::FindObject(Root(panel), "MapLayer")->transform()->localScale().x, 0,
                1e-4);
}

TEST_F(InLevelPanelTest, FirstTouchStartsTheBigLevelOnlyFromAnOverlay) {
    GoTo(2, 1);
    GM().mCurrentLeftTime = 0;
    GM().CurrentSlowTime = 0;
    InLevelPanel* panel = Open();
    FirstTouch();
    EXPECT_FALSE(panel->isShow);
    EXPECT_EQ(StateOf(Root(panel), ""), "InLevelPanel@HomeOut");
    EXPECT_GT(GM().mCurrentLeftTime, 0) << "BigLevelStart fills the countdown";
    EXPECT_FLOAT_EQ(GM().CurrentSlowTime, GM().GetCurrentSlowTime());
    EXPECT_FALSE(Shown(Root(panel), "HintLayer")) << "the how-to-play hint is for level 1-1 only";
    EXPECT_EQ(Logins(), 1);
    EXPECT_EQ(App().calls, (std::vector<std::string>{"TapticImpact", "ShowBanner"}));

    // A touch while playing changes nothing.
    GM().mCurrentLeftTime = 7;
    // The overlay is gone, so this touch must not start the level again; a restart would replace
    // the 7 and add a login.
    FirstTouch();
    EXPECT_FLOAT_EQ(GM().mCurrentLeftTime, 7);
    EXPECT_EQ(Logins(), 1);
}

// The first touch starts big level 3; the test then moves to sub level 2 and marks the countdown
// with 9. Leaving the continue overlay keeps the 9 and the single login, but still sets
// CurrentSlowTime anew.
TEST_F(InLevelPanelTest, ContinueOverlayAfterALevelChangeHidesTheMetaAndSetsSlowTimeAgain) {
    GoTo(3, 1);
    InLevelPanel* panel = Open();
    FirstTouch();
    GM().subLevel = 2;
    GM().mCurrentLeftTime = 9;
    GM().CurrentSlowTime = 0;
    panel->ShowPauseUI();
    EXPECT_TRUE(panel->isShow);
    EXPECT_FALSE(panel->isCurrentHomeShow);
    EXPECT_EQ(StateOf(Root(panel), ""), "InLevelPanel@In");
    EXPECT_TRUE(Shown(Root(panel), "@Inlevel:HintContinue"));
    EXPECT_FALSE(Shown(Root(panel), "@Inlevel:Hintstart"));
    EXPECT_FALSE(Shown(Root(panel), "MapLayer"));
    EXPECT_FALSE(Shown(Root(panel), "UpGradeLayer"));
    EXPECT_FALSE(Shown(Root(panel), "skill"));

    FirstTouch();
    EXPECT_EQ(StateOf(Root(panel), ""), "InLevelPanel@Out");
    EXPECT_FLOAT_EQ(GM().mCurrentLeftTime, 9) << "the countdown goes on inside a big level";
    EXPECT_FLOAT_EQ(GM().CurrentSlowTime, GM().GetCurrentSlowTime());
    EXPECT_EQ(Logins(), 1);
}

TEST_F(InLevelPanelTest, TheHomeOverlayOpensTheSkillOverviewWithoutStartingTheLevel) {
    GoTo(2, 1);
    InLevelPanel* panel = Open();
    ASSERT_TRUE(Shown(Root(panel), "skill"));
    Click(TolvikUtils::FindObject(Root(panel), "skill"));
    Step();
    EXPECT_NE(engine::GameObject::Find("Canvas/SkillPanel"), nullptr);
    EXPECT_TRUE(panel->isCurrentHomeShow) << "a meta button is not the first touch";
    EXPECT_EQ(Logins(), 0);
}

// On level 1-1 the hint outlives the first touch that closes the overlay; ShowTutorialUI is what
// takes it away.
TEST_F(InLevelPanelTest, TheVeryFirstLevelKeepsItsHowToPlayHint) {
    GoTo(1, 1);
    InLevelPanel* panel = Open();
    FirstTouch();
    EXPECT_TRUE(Shown(Root(panel), "HintLayer"));
    panel->ShowTutorialUI();
    EXPECT_FALSE(Shown(Root(panel), "HintLayer"));
}

// now marks the dot of the current sub level and fill the dots already passed: at sub level 2, dot
// 1 is filled, dot 2 is current and dot 3 has neither.
struct DotCase {
    int sub;
    bool now[3];
    bool fill[3];
};

TEST_F(InLevelPanelTest, LevelInfoShowsTheNumbersAndTheSubLevelDots) {
    const DotCase cases[] = {
        {1, {true, false, false}, {false, false, false}},
        {2, {false, true, false}, {true, false, false}},
        {3, {false, false, true}, {true, true, false}},
    };
    GoTo(12, 1);
    InLevelPanel* panel = Open();
    EXPECT_EQ(TextAt(Root(panel), "NowLevel/num"), "12");
    EXPECT_EQ(TextAt(Root(panel), "NextLevel/num"), "13");
    for (const DotCase& c : cases) {
        GM().subLevel = c.sub;
        panel->SetLevelInfo();
        for (int i = 0; i < 3; ++i) {
            std::string dot = "LevelLayer/" + std::to_string(i + 1);
            EXPECT_EQ(Shown(Root(panel), dot + "/now"), c.now[i]) << "sub " << c.sub << " " << dot;
            EXPECT_EQ(Shown(Root(panel), dot + "/fill"), c.fill[i])
                << "sub " << c.sub << " " << dot;
        }
    }
}

TEST_F(InLevelPanelTest, BigLevelOneHidesTheMapAndADiamondLevelShowsItsMarker) {
    InLevelPanel* first = Open();
    EXPECT_FALSE(Shown(Root(first), "MapLayer"));
    EXPECT_FALSE(Shown(Root(first), "UpGradeLayer"));
    engine::Destroy(Root(first));
    Step();

    GoTo(14, 1);
    InLevelPanel* diamond = Open();
    EXPECT_TRUE(Shown(Root(diamond), "MapLayer"));
    EXPECT_TRUE(Shown(Root(diamond), "LevelLayer/diamondbox"));
    EXPECT_FALSE(Shown(Root(diamond), "LevelLayer/chestbox"));
    engine::Destroy(Root(diamond));
    Step();

    GoTo(8, 1);  // a skill chest is due on multiples of 4 while a skill is locked
    // The chest depends on a skill still being locked, so this is asserted first rather than left
    // to show up below as a missing chest.
    ASSERT_NE(SkillManager::Instance()->GetNextCanUnlockSkill(), SkillType::None);
    InLevelPanel* chest = Open();
    EXPECT_TRUE(Shown(Root(chest), "LevelLayer/chestbox"));
    EXPECT_FALSE(Shown(Root(chest), "LevelLayer/diamondbox"));
}

// HideTime removes the bars and TimeBall but keeps the Time text, which now carries the bonus
// label until SetText replaces it.
TEST_F(InLevelPanelTest, BonusSubLevelSwapsTheBarsForTheBonusLabel) {
    InLevelPanel* panel = Open();
    panel->HideTime();
    for (const char* bar : kBars) EXPECT_FALSE(Shown(Root(panel), bar)) << bar;
    EXPECT_FALSE(Shown(Root(panel), "TimeBall"));
    EXPECT_TRUE(Shown(Root(panel), "TimeLayer/TimeTextRoot/Time"));
    EXPECT_EQ(TextAt(Root(panel), "Time"), "Bonus Level");
    EXPECT_EQ(StateOf(Root(panel), "TimeTextRoot"), "TimeTextRoot@SpecialIn");
    panel->SetText("");
    EXPECT_EQ(TextAt(Root(panel), "Time"), "");
}

// No step runs between the event and the checks, so the redraw has to happen inside the rebirth
// handler. 20 seconds fill the first bar and leave 5 for the second, so TimeBar2 is back, and 20
// is well past the hurry limit.
TEST_F(InLevelPanelTest, RebirthRedrawsTheRefilledCountdownAtOnce) {
    InLevelPanel* panel = Open();
    panel->SetTimeText(2);
    GM().mCurrentLeftTime = 20;
    GM().OnLevelReborn.Invoke();
    EXPECT_EQ(StateOf(Root(panel), "TimeTextRoot"), "TimeTextRoot@Idle");
    EXPECT_TRUE(Shown(Root(panel), "TimeBar2"));
    EXPECT_FALSE(panel->isHurryColor);
}

// The log line counts the answered presses. The second click follows within half a second and is
// dropped; 0.6 s later the button answers again.
TEST_F(InLevelPanelTest, PauseButtonAnswersAtMostTwiceASecond) {
    Open();
    engine::LogCapture log;
    // The button's centre in screen pixels: (-460, 860) from the centre of 1080 x 1920.
    Click(540 - 460, 960 - 860);
    Click(540 - 460, 960 - 860);
    EXPECT_EQ(log.Count("the game is not paused"), 1);
    RunFor(0.6);
    Click(540 - 460, 960 - 860);
    EXPECT_EQ(log.Count("the game is not paused"), 2);
}

// Invoking both events after the panel is gone would reach it if a subscription were left; Empty
// then confirms that no subscriber remains on either.
TEST_F(InLevelPanelTest, ADestroyedPanelNoLongerHearsTheRebirthOrTheTouch) {
    InLevelPanel* panel = Open();
    engine::Destroy(Root(panel));
    Step();
    GM().OnLevelReborn.Invoke();
    FirstTouch();
    EXPECT_TRUE(GM().OnLevelReborn.Empty());
    EXPECT_TRUE(GameObject()->GetComponent<HandlePanel>()->OnMoveStart.Empty());
}

}  // namespace
}  // namespace slingball::ui_test
