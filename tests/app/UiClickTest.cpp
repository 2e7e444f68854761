// The button finder behind the script op `click` and autoplay's menus, and the press it makes.
#include <gtest/gtest.h>

#include "app/UiClick.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/app/UiFixture.h"
#include "ui/CustomButton.h"

namespace slingball::app_test {
namespace {

using engine::GameObject;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class UiClickTest : public UiFixture {};

// Turns a search that found nothing into the text "(none)", so a miss can stand in the tables
// below like any path and a null result is not dereferenced.
std::string PathOf(GameObject* go) {
    return go ? ScenePath(*go) : "(none)";
}

TEST_F(UiClickTest, FindsByNameOrPathSkippingWhatCannotBePressed) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* fail = MakeNode("FailPanel", canvas);
    GameObject* hidden = MakeButton("Retry", MakeNode("OldPage", fail));
    // Just the parent is switched off; the button itself is untouched. The finder therefore has to
    // take the state of a button's ancestors into account.
    hidden->parent()->SetActive(false);
    GameObject* off = MakeButton("Retry", fail, {0, 300});
    off->GetComponent<engine::Button>()->interactable = false;
    GameObject* grouped = MakeNode("Page2", fail);
    // Here too the button is left interactable and the group above it forbids the press, so
    // checking the button's own flag is not enough.
    grouped->AddComponent<engine::CanvasGroup>()->interactable = false;
    MakeButton("Retry", grouped);
    MakeButton("Retry", fail, {0, -300});
    GameObject* custom = MakeNode("Nothanks", fail);
    custom->AddComponent<engine::Image>();
    custom->AddComponent<CustomButton>();
    Step();

    // A query matches the end of a path, starting at a whole name: "FailPanel/Retry" fits
    // "Canvas/FailPanel/Retry", while "anvas/FailPanel/Retry" is also an ending of that text but
    // starts inside a name. "OldPage/Retry" and "Page2/Retry" name existing buttons, and a full
    // match must still not return one that cannot be pressed.
    const struct {
        const char* query;
        const char* found;
    } cases[] = {
        {"Retry", "Canvas/FailPanel/Retry"},            // the inactive and the switched-off skipped
        {"FailPanel/Retry", "Canvas/FailPanel/Retry"},  // a path below the canvas
        {"Canvas/FailPanel/Retry", "Canvas/FailPanel/Retry"},  // a path from the scene root
        {"Nothanks", "Canvas/FailPanel/Nothanks"},             // a CustomButton counts
        {"OldPage/Retry", "(none)"},
        {"Page2/Retry", "(none)"},
        {"anvas/FailPanel/Retry", "(none)"},  // paths match whole names
        {"FailPanel", "(none)"},              // not a button
        {"Continue", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(PathOf(FindClickable(c.query)), c.found);
    }
}

TEST_F(UiClickTest, TheTopMostCanvasIsSearchedFirst) {
    GameObject* top = MakeCanvas("TopCanvas", 5);
    GameObject* bottom = MakeCanvas("Canvas", 0);
    // The lower canvas gets its button first, so a search by the order in which buttons were made
    // would return the wrong one.
    MakeButton("Continue", bottom);
    MakeButton("Continue", top, {0, 400});
    Step();
    EXPECT_EQ(PathOf(FindClickable("Continue")), "TopCanvas/Continue");
    // No Step follows, so the second search must read the canvas's current state and fall back to
    // the lower canvas at once.
    top->SetActive(false);
    EXPECT_EQ(PathOf(FindClickable("Continue")), "Canvas/Continue");
}

TEST_F(UiClickTest, AClickPressesTheButtonOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* retry = MakeButton("Retry", canvas, {0, -200});
    MakeButton("Continue", canvas, {0, 200});
    Step();
    std::string why;
    ASSERT_TRUE(Click(*retry, why)) << why;
    // The extra steps let a press that arrives twice or late show up. The comparison with a list
    // of one entry rules out both a second click on Retry and one on Continue.
    Step(2);
    EXPECT_EQ(clicks, std::vector<std::string>{"Canvas/Retry"});
}

TEST_F(UiClickTest, AButtonUnderAnotherObjectIsNotPressed) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* retry = MakeButton("Retry", canvas);
    // Made after the button under the same parent, so as the later sibling it is drawn on top. The
    // Image gives it something that a press at the button's centre can hit.
    GameObject* cover = MakeNode("Blocker", canvas);
    cover->AddComponent<engine::Image>();
    Step();
    std::string why;
    EXPECT_FALSE(Click(*retry, why));
    // The reason names the covering object by its full path and the button by name, so a script's
    // author can find what is in the way.
    EXPECT_EQ(why, "'Canvas/Blocker' covers the centre of 'Retry'");
    // Time still passes after the refusal, so a press that was sent in spite of the false result
    // would be recorded in `clicks`.
    Step(2);
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace slingball::app_test
