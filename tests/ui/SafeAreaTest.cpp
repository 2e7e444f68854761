/*
 * Checks how far SafeArea moves the top edge of a stretched panel for several screen cut-outs, and
 * that it logs a message on an object without a rectangle. Each case sets the screen before it
 * builds its own canvas and panel, because the component adjusts the edge once, when it first
 * becomes active.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Rect.h"
#include "tests/ui/PanelFixture.h"
#include "ui/SafeArea.h"

namespace slingball::ui_test {
namespace {

using engine::GameObject;

class SafeAreaTest : public PanelFixture {};

TEST_F(SafeAreaTest, TopEdgeFollowsTheCutOutBeyondSeventyPixels) {
    struct Case {
        int screenHeight;
        float safeHeight;
        float topMoves;  // + up, - down
    };
    const Case cases[] = {
        {2340, 2220, 10},   // inset 60: 70 of slack leaves -10, the edge rises
        {2340, 2340, 0},    // no cut-out
        {2340, 2140, -30},  // inset 100: down by the 30 beyond 70
        {2340, 2200, 0},    // inset exactly 70
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.safeHeight);
        engine::Screen::SetSize(1080, c.screenHeight);
        // The area is centred, so the inset at the top is half the difference: (2340 - 2220) / 2 =
        // 60, and 70 - 60 raises the edge by 10. With no inset the edge stays instead of rising by
        // 70.
        engine::Screen::SetSafeArea(
            engine::Rect(0, (c.screenHeight - c.safeHeight) / 2, 1080, c.safeHeight));
        GameObject* canvas = MakeCanvas();
        GameObject* panel = GameObject::Create("panel", RectType(), canvas->transform());
        RT(panel)->SetAnchorMin({0, 0});
        RT(panel)->SetAnchorMax({1, 1});
        RT(panel)->SetSizeDelta({0, 0});
        // Offsets other than 0 show that the move is added to the panel's own, -5 + 10 = 5, and
        // that the bottom stays.
        RT(panel)->SetOffsetMax({0, -5});
        RT(panel)->SetOffsetMin({0, 12});
        panel->AddComponent<SafeArea>();
        Step();
        EXPECT_FLOAT_EQ(RT(panel)->offsetMax().y, -5 + c.topMoves);
        EXPECT_FLOAT_EQ(RT(panel)->offsetMax().x, 0);
        EXPECT_FLOAT_EQ(RT(panel)->offsetMin().y, 12);
        // Only when first active.
        panel->SetActive(false);
        panel->SetActive(true);
        Step();
        EXPECT_FLOAT_EQ(RT(panel)->offsetMax().y, -5 + c.topMoves);
        engine::Destroy(canvas);
        Step();
    }
}

TEST_F(SafeAreaTest, NeedsARectangle) {
    engine::LogCapture capture;
    GameObject::Create("plain")->AddComponent<SafeArea>();
    Step();
    EXPECT_TRUE(capture.Contains("SafeArea on 'plain' needs a RectTransform"));
}

}  // namespace
}  // namespace slingball::ui_test
