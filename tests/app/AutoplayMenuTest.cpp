// Autoplay on the panels: which button a player going on presses, and when.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/app/UiFixture.h"

namespace slingball::app_test {
namespace {

using engine::GameObject;
using Clicks = std::vector<std::string>;

class AutoplayMenuTest : public UiFixture {
protected:
    // Runs frames with autoplay for `seconds` of real time.
    void Play(double seconds) {
        // 60 frames make a second. Adding 0.5 before the cast rounds to the nearest frame, so 0.2
        // s gives 12 frames even if the product falls just short of 12.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            autoplay.BeforeFrame(mClock.Now());
            Step();
        }
    }

    // A panel under "Canvas" with the named buttons side by side.
    GameObject* MakePanel(const std::string& name, const std::vector<std::string>& buttons) {
        GameObject* panel = MakeNode(name, canvas);
        // Buttons lie 250 apart in the order given, so four of them sit at -400, -150, 100 and
        // 350.
        float x = -400;
        for (const std::string& b : buttons) {
            MakeButton(b, panel, {x, 0});
            x += 250;
        }
        return panel;
    }

    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
    }

    GameObject* canvas = nullptr;
    Autoplay autoplay;
};

// In the rows with several buttons the first one offered is never the first one pressed, so the
// expected order has to come from autoplay's own preference and not from the position.
TEST_F(AutoplayMenuTest, EachPanelGetsThePressAPlayerGoingOnMakes) {
    const struct {
        const char* panel;
        std::vector<std::string> buttons;
        Clicks pressed;  // over 6 s, the buttons staying on offer
    } cases[] = {
        {"SkillSelectPanel", {"Get", "Skill3", "Skill2", "Skill1"}, {"Skill1"}},
        {"SkillChestPanel", {"Discard", "Get"}, {"Get", "Discard"}},
        {"SkillChestPanel", {"Discard", "USE"}, {"USE", "Discard"}},
        {"SuccessPanel", {"X2", "ChestRoom", "Continue"}, {"Continue", "ChestRoom"}},
        {"SuccessPanel", {"X5", "ChestRoom"}, {"ChestRoom"}},
        // The chest room: boxes while keys last, then out; never the key video.
        {"ChestRoomPanel", {"BtnWatchGet", "ChestElement"}, {"ChestElement"}},
        {"ChestRoomPanel", {"BtnWatchGet", "ChestElement", "BtnNo"}, {"BtnNo", "ChestElement"}},
        {"ChestRoomPanel", {"ChestElement", "BtnClose"}, {"BtnClose", "ChestElement"}},
        {"FailPanel",
         {"Skip", "Retry", "Reborn", "Nothanks"},
         {"Reborn", "Retry", "Nothanks", "Skip"}},
        {"FailPanel", {"Nothanks"}, {"Nothanks"}},
        {"InLevelPanel", {"Pause"}, {}},
    };
    for (const auto& c : cases) {
        // The inner parentheses make a std::string first; without them two character pointers
        // would be added, which does not compile.
        SCOPED_TRACE(c.panel + (" " + c.buttons.front()));
        GameObject* panel = MakePanel(c.panel, c.buttons);
        Step();
        Play(6);
        Clicks expected;
        for (const std::string& b : c.pressed)
            expected.push_back("Canvas/" + std::string(c.panel) + "/" + b);
        // Comparing the whole list checks the order and also that a button still on offer is not
        // pressed twice.
        EXPECT_EQ(clicks, expected);
        clicks.clear();
        engine::DestroyImmediate(panel);
        // One Autoplay serves all the cases, so the settle time passes without a panel before the
        // next one appears.
        Play(Autoplay::kSettleSeconds);
    }
}

TEST_F(AutoplayMenuTest, AButtonIsReadBeforeItIsPressedAndTheScreenAwaitedAfter) {
    MakePanel("FailPanel", {"Reborn", "Retry"});
    Step();
    // Stops 0.1 s short of the reading time; the next 0.2 s ends 0.1 s past it.
    Play(Autoplay::kReadSeconds - 0.1);
    EXPECT_TRUE(clicks.empty());
    Play(0.2);
    EXPECT_EQ(clicks, Clicks{"Canvas/FailPanel/Reborn"});
    // The retry is on offer at once, but the player waits for the rebirth first.
    Play(Autoplay::kSettleSeconds + Autoplay::kReadSeconds - 0.2);
    // Counted from the first press, the run now stands about 0.1 s short of settling plus reading
    // again. The 0.3 s below goes 0.2 s beyond that.
    EXPECT_EQ(clicks.size(), 1u);
    Play(0.3);
    EXPECT_EQ(clicks, (Clicks{"Canvas/FailPanel/Reborn", "Canvas/FailPanel/Retry"}));
}

TEST_F(AutoplayMenuTest, ANewPanelsButtonOfAPressedNameIsPressedAgain) {
    GameObject* first = MakePanel("FailPanel", {"Retry"});
    Step();
    Play(2);
    // No frame runs between this and the new panel, so autoplay never sees a frame without a
    // "Retry".
    engine::DestroyImmediate(first);
    MakePanel("FailPanel", {"Retry"});
    Play(2);
    EXPECT_EQ(clicks, (Clicks{"Canvas/FailPanel/Retry", "Canvas/FailPanel/Retry"}));
}

TEST_F(AutoplayMenuTest, ButtonsThatCannotBePressedAreLeftAlone) {
    GameObject* panel = MakePanel("SuccessPanel", {"Continue"});
    panel->AddComponent<engine::CanvasGroup>()->interactable = false;  // still moving in
    Step();
    // Three times as long as the 1 s that is enough for the press once the group is interactable.
    Play(3);
    EXPECT_TRUE(clicks.empty());
    panel->GetComponent<engine::CanvasGroup>()->interactable = true;
    Play(1);
    EXPECT_EQ(clicks, Clicks{"Canvas/SuccessPanel/Continue"});
}

}  // namespace
}  // namespace slingball::app_test
