// The settings menu: the sprites follow the stored switches, the switches act, the column
// unfolds and folds to its places, the leaderboard button needs support, the red dot and the
// click guards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ball/HandlePanel.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/EngineFixture.h"
#include "tests/ui/HudFixture.h"
#include "ui/InLevelPanel.h"
#include "ui/SettingUI.h"

namespace slingball::ui_test {
namespace {

using Btn = SettingBtnEnum;

class SettingUITest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The mutes are static and would carry over from one test to the next, so both are cleared
        // before a test and again after it.
        SampleSound2D::SetBackgroundMute(false);
        SampleSound2D::SetSoundEffectMute(false);
    }
    void TearDown() override {
        SampleSound2D::SetBackgroundMute(false);
        SampleSound2D::SetSoundEffectMute(false);
        HudFixture::TearDown();
    }

    // The shipped menu, as the home overlay carries it.
    SettingUI* OpenShipped() {
        engine::GameObject* go = Spawn("UI/Prefabs/SettingUI", canvas);
        return go ? go->GetComponent<SettingUI>() : nullptr;
    }
    // A menu with the given lists: made inactive so that its creation sees them.
    SettingUI* OpenWith(std::vector<Btn> hidden, std::vector<Btn> column) {
        engine::GameObject* go =
            engine::GameObject::Create("menu", RectType(), canvas->transform());
        go->SetActive(false);
        MakeImage("settingMask", go, {0, 0}, {2000, 3000});
        MakeImage("settingBtn", go, {0, 0}, {120, 120});
        auto* menu = go->AddComponent<SettingUI>();
        menu->m_buttonNameList = std::move(hidden);
        menu->m_outVertical_buttonNameList = std::move(column);
        go->SetActive(true);
        return menu;
    }

    // A pointer press and release on the centre of `go`.
    void ClickButton(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        engine::Vector2 centre;
        ASSERT_TRUE(engine::RectTransformUtility::CenterPixel(*RT(go), centre)) << go->name();
        Click(centre.x, centre.y);
    }
    static engine::GameObject* ButtonOf(SettingUI* menu, const char* name) {
        return TolvikUtils::FindObjectByName(menu->gameObject(), name);
    }
    // The button's sprite, as the name of the picture under the menu's folder.
    static std::string SpriteOf(SettingUI* menu, const char* name) {
        engine::GameObject* go = ButtonOf(menu, name);
        engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
        if (!image || !image->sprite) return "<none>";
        for (const char* candidate : {"music_on", "music_off", "sound_on", "sound_off",
                                      "vibrate_on", "vibrate_off", "aim_on", "aim_off"})
            if (image->sprite ==
                engine::Resources::Load<engine::Sprite>(menu->btnSpritePath + candidate))
                return candidate;
        return "<other>";
    }
    static std::vector<float> Ys(const std::vector<engine::Ref<engine::Image>>& images) {
        std::vector<float> ys;
        for (const auto& image : images)
            ys.push_back(RT(image->gameObject())->anchoredPosition().y);
        return ys;
    }
    static int Events(const std::string& name) {
        int n = 0;
        for (const auto& e : engine::Analytics::Events()) n += e.name == name;
        return n;
    }
    static std::string LastParam(const std::string& name, const char* param) {
        std::string out = "<none>";
        // Later events overwrite earlier ones, so the last event that has the parameter counts.
        // ToJson keeps the quotes of text, while true and false stand bare.
        for (const auto& e : engine::Analytics::Events())
            if (e.name == name)
                if (const engine::AnalyticsValue* v = e.params.Find(param)) out = v->ToJson();
        return out;
    }
};

// Nothing is stored yet, so this fixes the defaults: a missing vibration switch counts as on, a
// missing aim switch as off.
TEST_F(SettingUITest, AFreshInstallShowsMusicSoundAndVibrationOnAndAimOff) {
    SettingUI* menu = OpenShipped();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(SpriteOf(menu, "Music"), "music_on");
    EXPECT_EQ(SpriteOf(menu, "Sound"), "sound_on");
    EXPECT_EQ(SpriteOf(menu, "Vibrate"), "vibrate_on");
    EXPECT_EQ(SpriteOf(menu, "Aim"), "aim_off");
    EXPECT_FALSE(ButtonOf(menu, "Music")->activeSelf()) << "hidden until unfolded";
    EXPECT_TRUE(ButtonOf(menu, "Daily")->activeSelf()) << "the column below is always shown";
}

TEST_F(SettingUITest, StoredSwitchesChooseTheSpritesAtCreation) {
    // Each value is the opposite of its default, so a menu that ignored the stored switches would
    // fail on all four sprites.
    SampleSound2D::SetBackgroundMute(true);
    SampleSound2D::SetSoundEffectMute(true);
    engine::PlayerPrefs::SetInt("is_vibrate_on", 0);
    engine::PlayerPrefs::SetInt("is_aim_on", 1);
    SettingUI* menu = OpenShipped();
    EXPECT_EQ(SpriteOf(menu, "Music"), "music_off");
    EXPECT_EQ(SpriteOf(menu, "Sound"), "sound_off");
    EXPECT_EQ(SpriteOf(menu, "Vibrate"), "vibrate_off");
    EXPECT_EQ(SpriteOf(menu, "Aim"), "aim_on");
}

// The outcome of one press on a fresh menu. isOpenAfter is the state after the press, so the three
// switches that start on report false and Aim, which starts off, reports true.
struct ToggleCase {
    const char* button;
    const char* spriteAfter;
    const char* isOpenAfter;
};

class SettingToggleTest : public SettingUITest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggleTest, AToggleFlipsItsSwitchItsSpriteAndReportsIt) {
    const ToggleCase& c = GetParam();
    SettingUI* menu = OpenShipped();
    // The buttons are inactive until the menu unfolds, and the pointer needs them in place, so the
    // click waits for the movement.
    menu->Show();
    RunFor(0.3);
    ClickButton(ButtonOf(menu, c.button));
    EXPECT_EQ(SpriteOf(menu, c.button), c.spriteAfter);
    EXPECT_EQ(LastParam("setting", "type"), "\"" + std::string(c.button) + "\"");
    EXPECT_EQ(LastParam("setting", "isopen"), c.isOpenAfter);
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingToggleTest,
                         testing::Values(ToggleCase{"Music", "music_off", "false"},
                                         ToggleCase{"Sound", "sound_off", "false"},
                                         ToggleCase{"Vibrate", "vibrate_off", "false"},
                                         ToggleCase{"Aim", "aim_on", "true"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(SettingUITest, TheSwitchesActWhereTheGameReadsThem) {
    SettingUI* menu = OpenShipped();
    // A static flag that outlives a single test, so it gets a known value before the presses.
    HandlePanel::IsInvertAim = false;
    menu->OnMusicClick();
    menu->OnSoundClick();
    menu->OnVibrateClick();
    menu->OnAimClick();
    EXPECT_TRUE(SampleSound2D::IsBackgroundMute());
    EXPECT_TRUE(SampleSound2D::IsSoundEffectMute());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsBackgroundMute"), 1);
    // Read with 1 as the fallback, so a switch that was never written would give 1 and fail.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("is_vibrate_on", 1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("is_aim_on"), 1);
    EXPECT_TRUE(HandlePanel::IsInvertAim);
    // A second press at once still counts, so these two switches have no repeat guard, and it
    // brings back the state from before the first.
    menu->OnVibrateClick();
    menu->OnAimClick();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("is_vibrate_on"), 1);
    EXPECT_FALSE(HandlePanel::IsInvertAim);
}

TEST_F(SettingUITest, UnfoldingPlacesTheColumnBelowTheHiddenButtonsAndFoldingReturnsIt) {
    SettingUI* menu = OpenWith({Btn::Music, Btn::Sound, Btn::Aim}, {Btn::Daily, Btn::Rate});
    ASSERT_EQ(menu->mImageList.size(), 3u);
    // Places are 90 apart. Folded, the column stands at -90 and -180; unfolding puts three buttons
    // at -90, -180 and -270 and moves the column down by 3 * 90 = 270, to -360 and -450.
    EXPECT_EQ(Ys(menu->m_outVertical_ImageList), (std::vector<float>{-90, -180}));
    menu->OnSettingClick();
    RunFor(0.4);
    EXPECT_TRUE(menu->isSettingShow);
    EXPECT_EQ(Ys(menu->mImageList), (std::vector<float>{-90, -180, -270}));
    EXPECT_EQ(Ys(menu->m_outVertical_ImageList), (std::vector<float>{-360, -450}));
    EXPECT_TRUE(menu->mSettingMaskGo->activeSelf());
    EXPECT_NEAR(menu->mSettingMaskImage->color.a, menu->maskAlpha, 1e-4f);

    menu->OnMaskClick();
    RunFor(0.4);
    EXPECT_FALSE(menu->isSettingShow);
    EXPECT_EQ(Ys(menu->m_outVertical_ImageList), (std::vector<float>{-90, -180}));
    for (const auto& image : menu->mImageList) EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_FALSE(menu->mSettingMaskGo->activeSelf());
}

TEST_F(SettingUITest, ASecondTapDuringTheUnfoldFoldsTheMenuWithoutAFight) {
    SettingUI* menu = OpenWith({Btn::Music, Btn::Sound, Btn::Aim}, {Btn::Daily, Btn::Rate});
    menu->OnSettingClick();
    // The unfold is still under way after 0.1 s, so the fold has to stop its movements and start
    // from wherever the images stand. A movement left running would pull them away from 0, -90 and
    // -180.
    RunFor(0.1);
    menu->OnSettingClick();
    RunFor(0.5);
    EXPECT_FALSE(menu->isSettingShow);
    EXPECT_EQ(Ys(menu->mImageList), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Ys(menu->m_outVertical_ImageList), (std::vector<float>{-90, -180}));
    EXPECT_NEAR(menu->mSettingGo->transform()->localEulerAngles().z, 0, 1e-3f);
    EXPECT_FALSE(menu->mSettingMaskGo->activeSelf());
}

TEST_F(SettingUITest, UnfoldingDuringAFoldStopsTheFoldFromHidingTheColumnAfterwards) {
    SettingUI* menu = OpenWith({Btn::Music, Btn::Sound, Btn::Aim}, {Btn::Daily, Btn::Rate});
    menu->Show();
    RunFor(0.4);
    menu->Hide();
    // A fold that runs to its end switches the buttons and the mask off. Interrupted after 0.1 s,
    // it must not do so later: the 0.5 s below run past the time at which it would have ended.
    RunFor(0.1);
    menu->Show();
    RunFor(0.5);
    EXPECT_TRUE(menu->isSettingShow);
    EXPECT_TRUE(menu->mSettingMaskGo->activeSelf());
    for (const auto& image : menu->mImageList) EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_EQ(Ys(menu->mImageList), (std::vector<float>{-90, -180, -270}));
}

TEST_F(SettingUITest, TheLeaderboardButtonExistsOnlyWithSupportAndTheColumnClosesUp) {
    // GameCenter is left out rather than hidden, so Daily takes the first place at -90 and not the
    // second at -180.
    SettingUI* without = OpenWith({Btn::Music}, {Btn::GameCenter, Btn::Daily});
    EXPECT_EQ(ButtonOf(without, "GameCenter"), nullptr);
    EXPECT_EQ(Ys(without->m_outVertical_ImageList), (std::vector<float>{-90}));

    // The button is made when the menu is created, so support has to be switched on before the
    // second menu opens.
    App().leaderboard = true;
    SettingUI* with = OpenWith({Btn::Music}, {Btn::GameCenter, Btn::Daily});
    ASSERT_NE(ButtonOf(with, "GameCenter"), nullptr);
    with->OnGameCenterClick();
    EXPECT_EQ(App().calls.back(), "ShowLeaderboard");
}

TEST_F(SettingUITest,
       TheRedDotShowsUntilTodaysRewardIsTakenAndTheDailyPressHidesItAndOpensThePanelOnce) {
    GM();  // its creation counts today as a play day; the test sets the day afterwards
    // Day 3 has no "getDayBonus3" entry yet, which is what makes its reward count as waiting.
    engine::PlayerPrefs::SetInt("TotalPlayDay", 3);
    SettingUI* waiting = OpenWith({}, {Btn::Daily});
    engine::GameObject* dot = TolvikUtils::FindObject(ButtonOf(waiting, "Daily"), "redDot");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->activeSelf());
    waiting->OnDailyClick();
    EXPECT_FALSE(dot->activeSelf());
    // 0.6 s is longer than a repeat guard of half a second, so it is the open panel that has to
    // hold the second press back.
    RunFor(0.6);
    waiting->OnDailyClick();  // the daily panel is up already
    int panels = 0;
    for (int i = 0; i < canvas->transform()->childCount(); ++i)
        panels += canvas->transform()->GetChild(i)->gameObject()->name() == "DailyUI";
    EXPECT_EQ(panels, 1);

    engine::PlayerPrefs::SetInt("getDayBonus3", 1);
    // With the reward taken the dot is missing from the start, while above it was there and merely
    // hidden by the press.
    SettingUI* taken = OpenWith({}, {Btn::Daily});
    EXPECT_EQ(TolvikUtils::FindObject(ButtonOf(taken, "Daily"), "redDot"), nullptr);
}

TEST_F(SettingUITest, RateAndShareIgnoreRepeatsWithinHalfASecond) {
    testing_support::TempDir dir;
    // Sharing takes a picture of the screen, so the test gives it a directory of its own to write
    // to and a camera to draw from.
    TolvikUtils::SetPersistentDataPath(dir.Path().string());
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    SettingUI* menu = OpenShipped();
    menu->OnRateClick();
    menu->OnRateClick();
    // The share right after a rate still goes through, so the two guards are separate; the repeat
    // of each is dropped.
    menu->OnShareClick();
    menu->OnShareClick();
    RunFor(0.6);
    menu->OnRateClick();
    std::vector<std::string> calls;
    // Presses also call TapticImpact, which is left out so that the order of the other calls can
    // be compared.
    for (const std::string& call : App().calls)
        if (call != "TapticImpact") calls.push_back(call);
    EXPECT_EQ(calls, (std::vector<std::string>{"RateByUrl", "Share Share:Text1", "RateByUrl"}));
    EXPECT_EQ(Events("rate"), 2);
    EXPECT_EQ(Events("share"), 1);
    // The path is static, so it is reset before dir goes out of scope.
    TolvikUtils::SetPersistentDataPath("");
}

TEST_F(SettingUITest, WithoutAScreenPictureNothingIsShared) {
    // No camera is added here, so the picture fails and the share must stop with one log message,
    // before the facade is asked to share.
    SettingUI* menu = OpenShipped();
    engine::LogCapture log;
    menu->OnShareClick();
    EXPECT_EQ(log.Count("no camera"), 1);
    for (const std::string& call : App().calls) EXPECT_NE(call.rfind("Share", 0), 0u) << call;
}

TEST_F(SettingUITest, TheMenuGoesWithTheHomeOverlayWhenPlayStarts) {
    engine::GameObject* panel = Spawn(InLevelPanel::kTemplate, canvas);
    ASSERT_NE(panel, nullptr);
    Step();
    engine::GameObject* menu = TolvikUtils::FindObject(panel, "SettingUI");
    ASSERT_NE(menu, nullptr);
    RunFor(0.5);
    EXPECT_TRUE(menu->activeSelf());
    // The event is raised directly, without a drag; the menu is still active before it and gets
    // half a second to go away.
    TolvikUtils::FindObject(canvas, "HandlePanel")
        ->GetComponent<HandlePanel>()
        ->OnMoveStart.Invoke();
    RunFor(0.5);
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(SettingUITest, AnUnknownButtonValueIsLoggedAndSkipped) {
    // The capture opens first because the message comes while the menu is being created. Of the
    // two list entries just Music gets an image.
    engine::LogCapture log;
    SettingUI* menu = OpenWith({Btn::Music, static_cast<Btn>(4)}, {});
    EXPECT_EQ(menu->mImageList.size(), 1u);
    EXPECT_EQ(log.Count("unknown button value 4"), 1);
}

}  // namespace
}  // namespace slingball::ui_test
