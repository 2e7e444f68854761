/*
 * Checks how panels come in and leave: creation from a template, fades, slides and the cut-screen
 * cover, with their timing, callbacks and blocking of input. Tests make a RecordingPanel from
 * small templates in a temporary asset folder, run the clock with RunFor and compare positions,
 * alphas and callback counts part-way and after the end. A panel takes no presses while a
 * transition runs, and an out transition calls back before it destroys the panel. Where a panel
 * may vanish during a wait, the test watches it through a Ref, which turns false with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ui/PanelFixture.h"
#include "ui/PanelManager.h"

namespace slingball::ui_test {
namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Ref;
using CloseType = PanelManager::CloseType;
using Log = std::vector<std::string>;

constexpr const char* kPanelPath = "UI/Prefabs/TestPanel";

// A full-screen panel template with a cover and a 200 × 100 button in the middle of the screen,
// written to a fixture asset folder, under a canvas named "Canvas".
class PanelTest : public PanelFixture {
protected:
    // The templates are written before the base fixture comes up, as AssetRoot names this folder.
    // The hook log is in place before the first panel is made, so no awake is missed.
    void SetUp() override {
        // The panel lies off the origin at (30, 40), so its move to the origin on creation can be
        // seen. The cover's alpha of 0.25 is neither end of a fade, and with raycastTarget off it
        // leaves presses to the button beneath it.
        dir.Write(std::string(kPanelPath) + ".prefab.json", R"({
            "name": "TestPanel",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                     "anchoredPosition": [30, 40]},
            "components": [{"type": "RecordingPanel", "mCutScreen": "cover"}],
            "children": [
                {"name": "button", "rect": {"sizeDelta": [200, 100]},
                 "components": [{"type": "Image"}, {"type": "Button"}]},
                {"name": "cover", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]},
                 "components": [{"type": "Image", "raycastTarget": false},
                                {"type": "CanvasGroup", "alpha": 0.25}]}
            ]
        })");
        dir.Write("UI/Prefabs/NotAPanel.prefab.json", R"({"name": "NotAPanel", "rect": {}})");
        dir.Write("UI/Prefabs/NoCover.prefab.json",
                  R"({"name": "NoCover", "rect": {}, "components": [{"type": "RecordingPanel"}]})");
        PanelFixture::SetUp();
        RecordingPanel::log = &log;
        canvas = MakeCanvas();
    }
    void TearDown() override {
        // The pointer is static while the log belongs to this fixture; once cleared, it cannot
        // point to a dead vector in a later test.
        RecordingPanel::log = nullptr;
        PanelFixture::TearDown();
    }
    std::filesystem::path AssetRoot() const override { return dir.Path(); }

    RecordingPanel* Create(CloseType type, float duration,
                           EffectWidget::PanelCallback<RecordingPanel> done = {}, float delay = 0) {
        RecordingPanel* panel = PanelManager::Create<RecordingPanel>(
            kPanelPath, canvas->transform(), {}, type, duration, engine::Ease::InOutSine,
            std::move(done), delay);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    static CanvasGroup* Cover(RecordingPanel* panel) { return panel->mCutScreen.Get(); }
    static bool Blocks(RecordingPanel* panel) { return panel->mCanvasGroup->blocksRaycasts; }
    static float Y(RecordingPanel* panel) { return panel->transform()->localPosition().y; }

    // Counts clicks on the panel's button from now on.
    void CountClicks(RecordingPanel* panel) {
        panel->transform()->Find("button")->gameObject()->GetComponent<engine::Button>()->onClick +=
            [this] { ++clicks; };
    }

    testing_support::TempDir dir;
    GameObject* canvas = nullptr;
    Log log;
    int clicks = 0;
};

TEST_F(PanelTest, CreateHandsOutAnAwakePanelThatHasNotStarted) {
    // Both flags start at the wrong answer, so a callback that does not run fails the test too.
    bool sawAwake = false, sawStarted = true;
    GameObject* seenParent = nullptr;
    RecordingPanel* panel = PanelManager::Create<RecordingPanel>(
        kPanelPath, canvas->transform(), [&](RecordingPanel* p) {
            sawAwake = p->awoke;
            sawStarted = p->started;
            seenParent = p->gameObject()->parent();
        });
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(sawAwake);
    EXPECT_FALSE(sawStarted);
    EXPECT_EQ(seenParent, canvas);
    EXPECT_EQ(log, (Log{"awake TestPanel"}));

    // Creation found the canvas, added a group and put the panel at the origin.
    EXPECT_EQ(panel->mCanvasScaler.Get(), canvas->transform());
    ASSERT_TRUE(panel->mCanvasGroup);
    EXPECT_EQ(panel->mCanvasGroup->gameObject(), panel->gameObject());
    EXPECT_EQ(panel->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(panel->CanvasHeight(), 1920);
    // With type None nothing moves or blocks.
    EXPECT_TRUE(Blocks(panel));

    Step();
    EXPECT_EQ(log, (Log{"awake TestPanel", "start TestPanel"}));
}

// An out type given to Create leaves the panel in place and does not run the callback: 0.5 s, well
// past the 0.3 s duration, changes nothing.
TEST_F(PanelTest, CreateWithAnOutTypeStartsNothing) {
    for (CloseType type : {CloseType::MoveOutToUpAndDestroy, CloseType::MoveOutToDownAndDestroy}) {
        int done = 0;
        RecordingPanel* panel = Create(type, 0.3f, [&](RecordingPanel*) { ++done; });
        Ref<RecordingPanel> ref(panel);
        EXPECT_TRUE(Blocks(panel));
        RunFor(0.5);
        ASSERT_TRUE(ref);
        EXPECT_EQ(done, 0);
        EXPECT_FLOAT_EQ(Y(panel), 0);
        panel->DirectDestroy();
    }
}

// The cover waits at full alpha for 0.6 s and then clears in 0.3 s, so the end comes at 0.9 s.
// Presses stay blocked through both parts; at the end the callback has run, the cover's object is
// switched off and the panel takes presses again.
TEST_F(PanelTest, CutScreenCreateWaitsSixTenthsOfASecondEvenWithoutDelay) {
    std::vector<RecordingPanel*> done;
    RecordingPanel* panel = Create(
        CloseType::CutScreen, 0.3f, [&](RecordingPanel* p) { done.push_back(p); }, 0);
    ASSERT_NE(Cover(panel), nullptr);
    EXPECT_FLOAT_EQ(Cover(panel)->alpha, 1);
    EXPECT_FALSE(Blocks(panel));

    RunFor(0.55);
    EXPECT_FLOAT_EQ(Cover(panel)->alpha, 1);
    EXPECT_TRUE(done.empty());

    RunFor(0.2);  // 0.75 s: half way through the uncovering
    EXPECT_GT(Cover(panel)->alpha, 0.1f);
    EXPECT_LT(Cover(panel)->alpha, 0.9f);
    EXPECT_FALSE(Blocks(panel));
    EXPECT_TRUE(done.empty());

    RunFor(0.2);  // 0.95 s: past 0.6 + 0.3
    EXPECT_EQ(done, (std::vector<RecordingPanel*>{panel}));
    EXPECT_FLOAT_EQ(Cover(panel)->alpha, 0);
    EXPECT_FALSE(Cover(panel)->gameObject()->activeSelf());
    EXPECT_TRUE(Blocks(panel));
}

TEST_F(PanelTest, CutScreenCreateIgnoresTheGivenDelay) {
    int done = 0;
    // With the 5 s delay in force nothing could be done by 1.0 s; with the fixed 0.6 + 0.3 = 0.9 s
    // it is.
    Create(
        CloseType::CutScreen, 0.3f, [&](RecordingPanel*) { ++done; }, 5.f);
    RunFor(1.0);
    EXPECT_EQ(done, 1);
}

// RunFor goes on in real time at scale 0, so the fade is half way at 0.25 of its 0.5 s.
TEST_F(PanelTest, FadeInRunsOnRealTimeWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0);
    int done = 0;
    RecordingPanel* panel = Create(CloseType::FadeIn, 0.5f, [&](RecordingPanel*) { ++done; });
    EXPECT_FLOAT_EQ(panel->mCanvasGroup->alpha, 0);
    RunFor(0.25);
    EXPECT_GT(panel->mCanvasGroup->alpha, 0.1f);
    EXPECT_LT(panel->mCanvasGroup->alpha, 0.9f);
    RunFor(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(panel->mCanvasGroup->alpha, 1);
    EXPECT_TRUE(Blocks(panel));
}

// The counterpart of the fade-in: with the game stopped the fade-out holds at alpha 1, though
// presses are blocked from the call on. Its length is its own default, ending within 0.4 s, not
// the 0.9 s handed to Create.
TEST_F(PanelTest, FadeOutRunsOnGameTime) {
    RecordingPanel* panel = Create(CloseType::None, 0.9f);
    Ref<RecordingPanel> ref(panel);
    engine::Time::SetTimeScale(0);
    int done = 0;
    panel->FadeOutAndDestroy([&] {
        ++done;
        EXPECT_TRUE(ref);  // the callback comes before the panel goes
    });
    EXPECT_FALSE(Blocks(panel));
    RunFor(1.0);
    ASSERT_TRUE(ref);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(panel->mCanvasGroup->alpha, 1);

    engine::Time::SetTimeScale(1);
    RunFor(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ref);
}

// Up means the space above, y = +1920, and Down the space below, y = -1920, one canvas height
// away. The bounds 100 and 1820 only ask that the panel be clearly between both ends at half time.
TEST_F(PanelTest, SlidesInFromTheirSideAndOutToTheirSide) {
    struct Case {
        CloseType type;
        float start;
    };
    for (const Case& c :
         {Case{CloseType::MoveInForUp, 1920}, Case{CloseType::MoveInForDown, -1920}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        int done = 0;
        RecordingPanel* panel = Create(c.type, 0.3f, [&](RecordingPanel*) { ++done; });
        EXPECT_FLOAT_EQ(Y(panel), c.start);
        EXPECT_FALSE(Blocks(panel));
        RunFor(0.15);
        EXPECT_GT(std::abs(Y(panel)), 100.f);
        EXPECT_LT(std::abs(Y(panel)), 1820.f);
        EXPECT_EQ(done, 0);
        RunFor(0.2);
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(Y(panel), 0);
        EXPECT_TRUE(Blocks(panel));
        panel->DirectDestroy();
        Step();
    }

    struct OutCase {
        bool up;
        float end;
    };
    for (const OutCase& c : {OutCase{true, 1920}, OutCase{false, -1920}}) {
        SCOPED_TRACE(c.up);
        RecordingPanel* panel = Create(CloseType::None, 0.9f);
        // An x of 25 must survive: the slide out changes y alone.
        panel->transform()->SetLocalPosition({25, 0, 0});
        Ref<RecordingPanel> ref(panel);
        std::vector<engine::Vector3> seen;
        // The end position is taken inside the callback, as the panel is gone by the time RunFor
        // returns.
        auto done = [&] { seen.push_back(ref->transform()->localPosition()); };
        if (c.up)
            panel->MoveOutToUpAndDestroy(done, 0.3f);
        else
            panel->MoveOutToDownAndDestroy(done, 0.3f);
        EXPECT_FALSE(Blocks(panel));
        RunFor(0.2);
        EXPECT_TRUE(seen.empty());
        RunFor(0.15);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FLOAT_EQ(seen[0].x, 25);
        EXPECT_FLOAT_EQ(seen[0].y, c.end);
        EXPECT_FALSE(ref);
    }
}

TEST_F(PanelTest, CutScreenDestroyCoversThenDestroys) {
    RecordingPanel* panel = Create(CloseType::None, 0.9f);
    Ref<RecordingPanel> ref(panel);
    Cover(panel)->gameObject()->SetActive(false);
    int done = 0;
    // After the 0.2 s delay the linear fade has run 0.15 of its 0.3 s at the first probe, so alpha
    // is near 0.5; the end comes at 0.5 s.
    panel->BlankCutScreenDestroy([&] { ++done; }, 0.3f, engine::Ease::Linear, 0.2f);
    EXPECT_TRUE(Cover(panel)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Cover(panel)->alpha, 0);
    EXPECT_FALSE(Blocks(panel));
    RunFor(0.35);  // 0.15 s into the fade
    ASSERT_TRUE(ref);
    EXPECT_NEAR(Cover(panel)->alpha, 0.5f, 0.1f);
    RunFor(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ref);
}

TEST_F(PanelTest, TheButtonsOfAMovingPanelCannotBePressed) {
    RecordingPanel* panel = Create(CloseType::FadeIn, 0.3f);
    CountClicks(panel);
    Click(540, 960);
    EXPECT_EQ(clicks, 0);
    RunFor(0.35);
    Click(540, 960);
    EXPECT_EQ(clicks, 1);
}

// Fades and slides are one family, so starting a fade stops the slide where it is and drops its
// callback: moved stays 0 and y stays at stoppedAt.
TEST_F(PanelTest, ANewTransitionReplacesARunningOneOfItsFamily) {
    int moved = 0, faded = 0;
    RecordingPanel* panel = Create(CloseType::MoveInForUp, 0.3f, [&](RecordingPanel*) { ++moved; });
    RunFor(0.1);
    panel->FadeIn<RecordingPanel>(0.3f, engine::Ease::Linear, [&](RecordingPanel*) { ++faded; });
    float stoppedAt = Y(panel);
    RunFor(0.5);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(faded, 1);
    EXPECT_FLOAT_EQ(Y(panel), stoppedAt);

    // The cut-screen family is tagged apart: it does not stop a slide.
    int covered = 0;
    panel->MoveInForDown<RecordingPanel>(0.3f, engine::Ease::Linear,
                                         [&](RecordingPanel*) { ++moved; });
    // Called directly, without a delay, the cut-screen ends within 0.4 s; the 0.6 s wait comes
    // with Create.
    panel->BlankCutScreenIn<RecordingPanel>(0.3f, engine::Ease::Linear,
                                            [&](RecordingPanel*) { ++covered; });
    RunFor(0.4);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(covered, 1);
}

// The panel goes one step into a 0.3 s slide; waiting 0.5 s shows that the callback is dropped
// with it.
TEST_F(PanelTest, APanelDestroyedDuringItsTransitionCallsNothing) {
    int done = 0;
    RecordingPanel* panel = Create(CloseType::MoveInForUp, 0.3f, [&](RecordingPanel*) { ++done; });
    Step();
    panel->DirectDestroy();
    RunFor(0.5);
    EXPECT_EQ(done, 0);
}

// An out transition destroys its panel after the callback, so it has to cope with a callback that
// has already done so.
TEST_F(PanelTest, AnOutCallbackMayCloseThePanelItself) {
    RecordingPanel* panel = Create(CloseType::None, 0.9f);
    Ref<RecordingPanel> ref(panel);
    int done = 0;
    panel->FadeOutAndDestroy([&] {
        ++done;
        ref->DirectDestroy();
    });
    RunFor(0.4);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ref);
}

// Both failures return null and log the path. The second is noticed only once a copy exists, so
// that copy has to be removed again.
TEST_F(PanelTest, BadTemplatesAreReported) {
    engine::LogCapture capture;
    EXPECT_EQ(PanelManager::Create<RecordingPanel>("UI/Prefabs/Missing", canvas->transform()),
              nullptr);
    EXPECT_TRUE(capture.Contains("UI/Prefabs/Missing"));

    EXPECT_EQ(PanelManager::Create<RecordingPanel>("UI/Prefabs/NotAPanel", canvas->transform()),
              nullptr);
    EXPECT_TRUE(capture.Contains("\"UI/Prefabs/NotAPanel\" has no RecordingPanel"));
    Step();
    // The useless copy does not stay on the screen.
    EXPECT_EQ(canvas->children().size(), 0u);
}

TEST_F(PanelTest, CutScreenWithoutACoverKeepsItsTiming) {
    engine::LogCapture capture;
    int done = 0;
    RecordingPanel* panel = PanelManager::Create<RecordingPanel>(
        "UI/Prefabs/NoCover", canvas->transform(), {}, CloseType::CutScreen, 0.3f,
        engine::Ease::InOutSine, [&](RecordingPanel*) { ++done; });
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(capture.Contains("'NoCover': BlankCutScreenIn needs the cover mCutScreen"));
    RunFor(0.8);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(Blocks(panel));
    RunFor(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Blocks(panel));
}

}  // namespace
}  // namespace slingball::ui_test
