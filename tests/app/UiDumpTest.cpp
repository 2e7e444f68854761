// The "ui" section of the state dump: what a run's screen shows, without pixels.
#include <gtest/gtest.h>

#include "app/UiDump.h"
#include "tests/app/UiFixture.h"

namespace slingball::app_test {
namespace {

using engine::GameObject;
using nlohmann::json;

class UiDumpTest : public UiFixture {};

// TopCanvas is made first although it has the highest order. The expected list runs 0, 1, 3, so an
// output in creation order would fail.
TEST_F(UiDumpTest, CanvasesInDrawingOrderWithActivePanelsAndTexts) {
    GameObject* top = MakeCanvas("TopCanvas", 3);
    MakeText("coin", MakeNode("CoinLayer", top), "120");
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* hud = MakeNode("InLevelPanel", canvas);
    MakeText("level", MakeNode("Top", hud), "1-2");
    // Only the component is switched off here, its object stays active. "tip" must still be
    // missing from the texts of the first entry.
    MakeText("tip", hud, "old")->SetEnabled(false);
    GameObject* home = MakeNode("Home", hud);
    MakeText("logo", home, "tap");
    // "logo" is still enabled and active itself. It has to disappear because its parent is
    // inactive, and "Home" is no direct child of the canvas, so it would not be listed as a panel
    // either way.
    home->SetActive(false);
    GameObject* fail = MakeNode("FailPanel", canvas);
    MakeText("DeathDes", fail, "Time is up");
    GameObject* closed = MakeNode("SuccessPanel", canvas);
    closed->SetActive(false);
    // A nested canvas that sorts on its own is listed by itself, after the canvas it sits in.
    GameObject* popup = MakeNode("Popup", fail);
    auto* popupCanvas = popup->AddComponent<engine::Canvas>();
    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 1;
    MakeText("msg", popup, "sure?");
    Step();

    // Panels are the active direct children of a canvas, even when such a child is itself a text,
    // as "msg" is. Text paths start below the canvas that lists them, so "msg" is not repeated
    // under FailPanel.
    json expected = json::parse(R"([
      {"canvas": "Canvas", "sortingOrder": 0, "panels": ["InLevelPanel", "FailPanel"],
       "texts": [{"path": "InLevelPanel/Top/level", "text": "1-2"},
                 {"path": "FailPanel/DeathDes", "text": "Time is up"}]},
      {"canvas": "Canvas/FailPanel/Popup", "sortingOrder": 1, "panels": ["msg"],
       "texts": [{"path": "msg", "text": "sure?"}]},
      {"canvas": "TopCanvas", "sortingOrder": 3, "panels": ["CoinLayer"],
       "texts": [{"path": "CoinLayer/coin", "text": "120"}]}
    ])");
    EXPECT_EQ(UiSection(), expected) << UiSection().dump(2);
}

TEST_F(UiDumpTest, AHiddenCanvasShowsNothing) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeText("t", MakeNode("Panel", canvas), "x");
    // The canvas object and its panel stay active. A disabled Canvas component alone must drop the
    // whole entry, not leave one with empty lists.
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    Step();
    EXPECT_EQ(UiSection(), json::array());
}

}  // namespace
}  // namespace slingball::app_test
