/*
 * Drives a press-feedback button through simulated pointer input and checks its scale, its touched
 * flag, the sound keys it asks for and the clicks it reports. The fixture puts CustomButton beside
 * the engine's own Button on one object, so a single gesture reaches both and their click counters
 * can be compared. Sounds are observed through the static SampleSound2D::OnKey2Audio hook, which
 * SetUp replaces and TearDown puts back. Tests that read the scale first let the press animation
 * run with RunFor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "core/SampleSound2D.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/GameApplication.h"
#include "tests/ui/PanelFixture.h"
#include "ui/CustomButton.h"

namespace slingball::ui_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using Keys = std::vector<std::string>;

// A 200 × 100 button in the middle of the screen (pixels 440..640 × 910..1010) with both the
// engine's Button and the press feedback, and the facade in place with a sound resolver that
// writes down the keys it is asked for instead of playing them.
class CustomButtonTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        engine::PlayerPrefs::DeleteAll();
        ASSERT_NE(GameApplication::Instance(), nullptr);
        savedResolver = SampleSound2D::OnKey2Audio;
        // The lambda captures this, so it must not stay installed after the fixture is gone; that
        // is why the old resolver is saved first.
        SampleSound2D::OnKey2Audio = [this](const std::string& key, std::string&, bool&, float&,
                                            float&) {
            sounds.push_back(key);
            return false;
        };
        canvas = MakeCanvas();
        buttonGo = MakeImage("button", canvas, {0, 0}, {200, 100});
        buttonGo->AddComponent<engine::Button>()->onClick += [this] { ++engineClicks; };
        button = buttonGo->AddComponent<CustomButton>();
        button->onClick = [this] { ++clicks; };
        Step();
    }
    void TearDown() override {
        SampleSound2D::OnKey2Audio = savedResolver;
        PanelFixture::TearDown();
        engine::Log::SetEnabled(true);
        ConfigManager::ResetForTests();
    }

    Vector3 Scale() const { return buttonGo->transform()->localScale(); }
    static void ExpectScale(const Vector3& actual, float expected) {
        EXPECT_NEAR(actual.x, expected, 1e-4f);
        EXPECT_NEAR(actual.y, expected, 1e-4f);
        EXPECT_NEAR(actual.z, expected, 1e-4f);
    }

    SampleSound2D::Key2Audio savedResolver;
    GameObject* canvas = nullptr;
    GameObject* buttonGo = nullptr;
    CustomButton* button = nullptr;
    Keys sounds;
    int clicks = 0;
    int engineClicks = 0;
};

TEST_F(CustomButtonTest, PressGrowsTapsAndSoundsThenReleaseClicks) {
    engine::LogCapture capture;
    Down(540, 960);
    EXPECT_TRUE(button->IsTouched());
    EXPECT_EQ(sounds, (Keys{"Button1"}));
    EXPECT_EQ(capture.Count("vibire:Light"), 1);
    // Part way through the animation the scale must lie strictly between 1 and 1.05, which shows
    // that it grows gradually and does not jump.
    RunFor(0.05);
    EXPECT_GT(Scale().x, 1.01f);
    EXPECT_LT(Scale().x, 1.04f);
    RunFor(0.1);
    ExpectScale(Scale(), 1.05f);
    EXPECT_EQ(clicks, 0);

    // Released 5 pixels from where it was pressed but still inside 440..640 × 910..1010, so both
    // buttons count a click.
    Up(545, 965);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engineClicks, 1);
    EXPECT_FALSE(button->IsTouched());
    EXPECT_EQ(sounds, (Keys{"Button1"}));  // no release sound unless asked for
    RunFor(0.15);
    ExpectScale(Scale(), 1);
}

TEST_F(CustomButtonTest, DragOffAndReleaseOutsideDoesNotClickAndShrinksBack) {
    Down(540, 960);
    RunFor(0.15);
    MoveTo(560, 960);  // still over it
    EXPECT_TRUE(button->IsTouched());
    // Leaving the button ends the touch by itself: the scale is back to 1 before the pointer is
    // released.
    MoveTo(800, 1300);
    EXPECT_FALSE(button->IsTouched());
    RunFor(0.15);
    ExpectScale(Scale(), 1);
    Up(800, 1300);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(engineClicks, 0);
    ExpectScale(Scale(), 1);
}

TEST_F(CustomButtonTest, DraggingBackOverTheButtonTouchesAgain) {
    Down(540, 960);
    MoveTo(800, 1300);
    MoveTo(560, 950);
    EXPECT_TRUE(button->IsTouched());
    // Coming back with the pointer still held counts as a new press, so the key is asked for a
    // second time.
    EXPECT_EQ(sounds, (Keys{"Button1", "Button1"}));
    Up(560, 950);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CustomButtonTest, AnObjectBelowTheButtonCountsAsOverIt) {
    MakeImage("icon", buttonGo, {300, 0}, {100, 100});  // sticks out to the right: 790..890
    Down(540, 960);
    // x = 840 is outside the button's own 440..640 but inside the child icon, and 1000 is outside
    // both.
    MoveTo(840, 960);
    EXPECT_TRUE(button->IsTouched());
    MoveTo(1000, 960);
    EXPECT_FALSE(button->IsTouched());
}

TEST_F(CustomButtonTest, ReleaseSoundWhenAskedFor) {
    button->NeedClickUpSound = true;
    Click(540, 960);
    EXPECT_EQ(clicks, 1);
    // One key for the press and one for the release; both use the same sound.
    EXPECT_EQ(sounds, (Keys{"Button1", "Button1"}));
}

TEST_F(CustomButtonTest, PressesScaleFromTheSavedScale) {
    GameObject* big =
        MakeImage("big", canvas, {0, 500}, {200, 100});  // pixels 910..1010 × 410..510
    big->transform()->SetLocalScale({2, 2, 2});
    auto* bigButton = big->AddComponent<CustomButton>();
    Step();
    ExpectScale(bigButton->SavedScale(), 2);
    Down(540, 460);
    RunFor(0.15);
    // The growth multiplies the saved scale: 2 × 1.05 = 2.1.
    ExpectScale(big->transform()->localScale(), 2.1f);
    Up(540, 460);
    RunFor(0.15);
    ExpectScale(big->transform()->localScale(), 2);
}

TEST_F(CustomButtonTest, ReEnablingEndsACutOffPress) {
    Down(540, 960);
    RunFor(0.15);
    // The object is switched off while pressed, with no release event in between. Enabling it
    // again has to clear the touch and restore the scale, and the late release below must not
    // count as a click.
    buttonGo->SetActive(false);
    buttonGo->SetActive(true);
    EXPECT_FALSE(button->IsTouched());
    RunFor(0.15);
    ExpectScale(Scale(), 1);
    Up(540, 960);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CustomButtonTest, AClickThatClosesItsPanelIsSafe) {
    button->onClick = [this] {
        ++clicks;
        // Destroys the button's own parent while the button is still handling the click, so
        // nothing after the handler may rely on the button being alive.
        engine::Destroy(canvas);
    };
    Click(540, 960);
    EXPECT_EQ(clicks, 1);
    Step();
    EXPECT_EQ(GameObject::Find("button"), nullptr);
}

TEST_F(CustomButtonTest, ACopyKeepsTheSettingButNotTheHandler) {
    button->NeedClickUpSound = true;
    GameObject* copy = engine::Instantiate(*buttonGo, canvas->transform());
    auto* copied = copy->GetComponent<CustomButton>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->NeedClickUpSound);
    EXPECT_FALSE(copied->onClick);
    EXPECT_FALSE(copied->IsTouched());
}

}  // namespace
}  // namespace slingball::ui_test
