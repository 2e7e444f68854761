#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

using Log = std::vector<std::string>;

// A canvas with a 200 × 100 button in the middle of the screen (pixels 440..640 × 910..1010).
class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        buttonGo = MakeImage("button", canvas, {0, 0}, {200, 100});
        button = buttonGo->AddComponent<Button>();
        button->onClick += [this] { ++clicks; };
        recorder = buttonGo->AddComponent<PressRecorder>();
        recorder->log = &log;
    }

    GameObject* canvas = nullptr;
    GameObject* buttonGo = nullptr;
    Button* button = nullptr;
    PressRecorder* recorder = nullptr;
    int clicks = 0;
    Log log;
};

TEST_F(ButtonTest, PressAndReleaseOverTheButtonClicks) {
    Down(540, 960);
    EXPECT_EQ(log, (Log{"down button"}));
    EXPECT_EQ(clicks, 0);
    Up(545, 965);
    EXPECT_EQ(log, (Log{"down button", "up button", "click button"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DownAndUpInOneFrameClick) {
    Input::QueuePointer({PointerPhase::Down, {540, 960}, 0});
    Input::QueuePointer({PointerPhase::Up, {540, 960}, 0});
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DragOffAndReleaseOutsideDoesNotClick) {
    Down(540, 960);
    MoveTo(600, 960);
    MoveTo(800, 1300);
    Up(800, 1300);
    EXPECT_EQ(clicks, 0);
    // The pressed object still hears the release, wherever it happens.
    EXPECT_EQ(log, (Log{"down button", "up button"}));
}

TEST_F(ButtonTest, DragOffAndBackOnStillClicks) {
    Down(540, 960);
    MoveTo(800, 1300);
    MoveTo(560, 950);
    Up(560, 950);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressStartedElsewhereDoesNotClickOnRelease) {
    Down(100, 100);
    MoveTo(540, 960);
    Up(540, 960);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, NotInteractableButtonBlocksButDoesNotClick) {
    button->interactable = false;
    Click(540, 960);
    EXPECT_EQ(clicks, 0);
    buttonGo->AddComponent<CanvasGroup>();
    button->interactable = true;
    buttonGo->GetComponent<CanvasGroup>()->interactable = false;
    Click(540, 960);
    EXPECT_EQ(clicks, 0);
    buttonGo->GetComponent<CanvasGroup>()->interactable = true;
    Click(540, 960);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CanvasGroupThatBlocksTouchesShieldsWhatIsBehind) {
    // A full-screen panel drawn over the button.
    GameObject* panel = MakeImage("panel", canvas, {0, 0}, {1080, 1920});
    panel->GetComponent<Image>()->color = Color::Clear();  // invisible, still in the way
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    auto* panelRecorder = panel->AddComponent<PressRecorder>();
    panelRecorder->log = &log;

    Click(540, 960);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (Log{"down panel", "up panel", "click panel"}));

    // A group that lets touches through: the panel's graphics are skipped.
    log.clear();
    group->blocksRaycasts = false;
    Click(540, 960);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (Log{"down button", "up button", "click button"}));

    // The rule reaches the whole subtree, and a child group cannot turn it back on.
    log.clear();
    GameObject* inner = MakeImage("inner", panel, {0, 0}, {300, 300});
    inner->AddComponent<CanvasGroup>()->blocksRaycasts = true;
    Click(540, 960);
    EXPECT_EQ(clicks, 2);
    // ... unless it ignores the groups above it.
    inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    Click(540, 960);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TopMostGraphicWins) {
    // A later sibling draws on top.
    GameObject* cover = MakeImage("cover", canvas, {0, 0}, {50, 50});
    cover->AddComponent<PressRecorder>()->log = &log;
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down cover", "up cover", "click cover"}));
    log.clear();
    Click(630, 960);  // outside the cover, inside the button
    EXPECT_EQ(log, (Log{"down button", "up button", "click button"}));

    // Moved first among its siblings it is under the button.
    log.clear();
    cover->transform()->SetAsFirstSibling();
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down button", "up button", "click button"}));

    // A canvas with a higher sorting order is on top, wherever it is in the hierarchy.
    log.clear();
    GameObject* top = MakeCanvas("TopCanvas", 10);
    top->transform()->SetAsFirstSibling();
    GameObject* icon = MakeImage("icon", top, {0, 0}, {50, 50});
    icon->AddComponent<PressRecorder>()->log = &log;
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down icon", "up icon", "click icon"}));

    // A graphic that is no raycast target is passed over.
    log.clear();
    icon->GetComponent<Image>()->raycastTarget = false;
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down button", "up button", "click button"}));
}

TEST_F(ButtonTest, NestedCanvasWithOverrideSortingSortsOnItsOwn) {
    GameObject* nested = MakeRect("nested", canvas, {0, 0}, {1080, 1920});
    nested->AddComponent<Canvas>()->overrideSorting = true;
    nested->GetComponent<Canvas>()->sortingOrder = -1;
    nested->transform()->SetAsLastSibling();
    GameObject* under = MakeImage("under", nested, {0, 0}, {50, 50});
    under->AddComponent<PressRecorder>()->log = &log;
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down button", "up button", "click button"}));
    log.clear();
    nested->GetComponent<Canvas>()->overrideSorting = false;  // part of its parent again: on top
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down under", "up under", "click under"}));
}

TEST_F(ButtonTest, EventsBubbleToTheNearestHandlerAbove) {
    // A label on the button has no handlers: the button gets the events.
    GameObject* label = MakeImage("label", buttonGo, {0, 0}, {100, 50});
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down button", "up button", "click button"}));
    EXPECT_EQ(clicks, 1);
    // With its own handler the label takes them and the button hears nothing.
    log.clear();
    label->AddComponent<PressRecorder>()->log = &log;
    Click(540, 960);
    EXPECT_EQ(log, (Log{"down label", "up label", "click label"}));
    EXPECT_EQ(clicks, 1);
    // The raycast still reports the object actually hit.
    const PointerEventData* data = EventSystem::Current().GetPointerData(0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pointerCurrentRaycast.gameObject.Get(), label);
}

TEST_F(ButtonTest, InactiveOrDestroyedObjectsAreNotHit) {
    buttonGo->SetActive(false);
    Click(540, 960);
    EXPECT_TRUE(log.empty());
    buttonGo->SetActive(true);
    Destroy(buttonGo);
    Click(540, 960);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, MaskClipsHits) {
    GameObject* window = MakeRect("window", canvas, {0, 300}, {200, 200});
    window->AddComponent<RectMask2D>();
    GameObject* inside = MakeImage("inside", window, {0, 0}, {100, 100});
    GameObject* poking = MakeImage("poking", window, {0, -150}, {100, 200});  // reaches below
    inside->AddComponent<PressRecorder>()->log = &log;
    poking->AddComponent<PressRecorder>()->log = &log;
    Click(540, 660);  // window centre
    EXPECT_EQ(log, (Log{"down inside", "up inside", "click inside"}));
    log.clear();
    Click(540, 800);  // the part of "poking" outside the window
    EXPECT_TRUE(log.empty());
    Click(540, 740);  // the part inside
    EXPECT_EQ(log, (Log{"down poking", "up poking", "click poking"}));
}

TEST_F(ButtonTest, PartlyFilledImageIsHitOverItsWholeRectangle) {
    Image* image = buttonGo->GetComponent<Image>();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Radial360;
    image->SetFillAmount(0.1f);
    Click(630, 1000);  // far from the filled sliver near the bottom centre
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PointerOverUi) {
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI());
    MoveTo(540, 960);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI());
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI(0));
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI(3));
    MoveTo(100, 100);
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI());
}

// ---- Drags ---------------------------------------------------------------------------------

class DragTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        pad = MakeImage("pad", canvas, {0, 0}, {600, 600});
        drag = pad->AddComponent<DragRecorder>();
        drag->log = &log;
        press = pad->AddComponent<PressRecorder>();
        press->log = &log;
    }
    GameObject* canvas = nullptr;
    GameObject* pad = nullptr;
    DragRecorder* drag = nullptr;
    PressRecorder* press = nullptr;
    Log log;
};

TEST_F(DragTest, DragBeginsOnlyPastTheThreshold) {
    Down(540, 960);
    MoveTo(549, 960);  // 9 units away
    EXPECT_EQ(log, (Log{"down pad"}));
    MoveTo(540, 950);  // back and 10 units up: the threshold is reached
    EXPECT_EQ(log, (Log{"down pad", "begin pad", "drag pad"}));
    MoveTo(500, 950);
    Up(500, 950);
    EXPECT_EQ(log, (Log{"down pad", "begin pad", "drag pad", "drag pad", "up pad", "click pad",
                        "end pad"}));
    // Positions are screen points: y up from the bottom of the 1920-unit screen.
    ASSERT_EQ(drag->positions.size(), 4u);
    EXPECT_EQ(drag->positions[0], Vector2(540, 970));
    EXPECT_EQ(drag->positions[2], Vector2(500, 970));
}

TEST_F(DragTest, ThresholdIsASettingInCanvasUnits) {
    EventSystem::Current().dragThreshold = 30;
    Down(540, 960);
    MoveTo(565, 960);
    EXPECT_EQ(log, (Log{"down pad"}));
    MoveTo(570, 960);
    EXPECT_EQ(log, (Log{"down pad", "begin pad", "drag pad"}));
}

TEST(DragThresholdUnits, FollowTheCanvasScaleOnSmallerScreens) {
    Screen::Reset();
    Screen::SetSize(540, 960);  // one canvas unit is half a pixel
    engine::VirtualClock clock;
    {
        engine::Engine engine({.clock = &clock, .assetRoot = {}});
        GameObject* canvas =
            GameObject::Create("Canvas", *ComponentRegistry::Find("RectTransform"));
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        GameObject* pad = GameObject::Create("pad", *ComponentRegistry::Find("RectTransform"),
                                             canvas->transform());
        static_cast<RectTransform*>(pad->transform())->SetSizeDelta({600, 600});
        pad->AddComponent<Image>();
        auto* drag = pad->AddComponent<DragRecorder>();
        auto frame = [&](PointerPhase phase, float x, float y) {
            Input::QueuePointer({phase, {x, y}, 0});
            clock.Advance(1.0 / 60);
            engine.Tick();
        };
        frame(PointerPhase::Down, 270, 480);
        frame(PointerPhase::Move, 275, 480);    // 5 pixels = 10 units
        EXPECT_EQ(drag->positions.size(), 2u);  // begin and drag
    }
    Screen::Reset();
}

TEST_F(DragTest, ReleaseWithoutMovingSendsNoDragEvents) {
    Down(540, 960);
    Up(540, 960);
    EXPECT_EQ(log, (Log{"down pad", "up pad", "click pad"}));
}

TEST_F(DragTest, DragsGoToTheNearestDragHandlerAbove) {
    GameObject* knob = MakeImage("knob", pad, {0, 0}, {100, 100});
    Down(540, 960);
    MoveTo(600, 900);
    Up(700, 800);
    EXPECT_EQ(log, (Log{"down pad", "begin pad", "drag pad", "up pad", "click pad", "end pad"}));
    (void)knob;
}

TEST_F(DragTest, DragTakenByAnotherObjectCancelsThePress) {
    // A button inside the pad: a drag over it belongs to the pad, so the button does not click.
    GameObject* buttonGo = MakeImage("button", pad, {0, 0}, {200, 100});
    int clicks = 0;
    buttonGo->AddComponent<Button>()->onClick += [&] { ++clicks; };
    buttonGo->AddComponent<PressRecorder>()->log = &log;
    Down(540, 960);
    MoveTo(560, 960);
    Up(560, 960);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (Log{"down button", "begin pad", "up button", "drag pad", "end pad"}));
}

TEST_F(DragTest, CancelEndsPressAndDragWithoutAClick) {
    Down(540, 960);
    MoveTo(600, 960);
    EventSystem::Current().CancelAll();
    EXPECT_EQ(log, (Log{"down pad", "begin pad", "drag pad", "up pad", "end pad"}));
    MoveTo(620, 960);
    Up(620, 960);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(DragTest, DestroyingTheDraggedObjectEndsItsEvents) {
    Down(540, 960);
    MoveTo(600, 960);
    DestroyImmediate(pad);
    MoveTo(650, 960);
    Up(650, 960);
    EXPECT_EQ(log, (Log{"down pad", "begin pad", "drag pad"}));
}

}  // namespace
}  // namespace ui_test
