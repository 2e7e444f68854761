// The older wardrobe: fourteen balls, each bought with coins, unlocked by videos or worn.
#include <gtest/gtest.h>

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/store/ChangeClothPanel.h"
#include "ui/store/LockItem.h"

namespace slingball::ui_test {
namespace {

// Entries are clicked through their own handler and looked up by ball number, so the tests do not
// depend on the order in which the panel lists them.
class WardrobeTest : public ResultPanelFixture {
protected:
    ChangeClothPanel* OpenWardrobe() {
        ChangeClothPanel* panel = Open<ChangeClothPanel>(ChangeClothPanel::kTemplate);
        EXPECT_NE(panel, nullptr);
        Step();
        return panel;
    }
    // The entry of ball `no` ("ball:no").
    LockItem* Entry(ChangeClothPanel* panel, int no) {
        for (LockItem* item : panel->gameObject()->GetComponentsInChildren<LockItem>())
            if (item->itemNo == no) return item;
        // Records a failure without ending the test, since a function that returns a value cannot
        // use a fatal assertion. Callers that go on to use a new entry therefore check it for null
        // themselves.
        ADD_FAILURE() << "no entry for ball " << no;
        return nullptr;
    }
    // Which of the four controls the entry shows ("" for none).
    static std::string Control(LockItem* item) {
        // The names of all visible controls are joined, so two shown at once give a string such as
        // "priceboarduseboard" that matches no expected value.
        std::string shown;
        for (const char* name : {"priceboard", "useboard", "usingboard", "getfreeboard"})
            if (Shown(item->gameObject(), name)) shown += name;
        return shown;
    }
};

TEST_F(WardrobeTest, EachBallShowsTheControlOfItsState) {
    // Set before the panel opens, so that ball 1 is the worn one when the entries are first drawn.
    GM().SetCurrentBallNo(1);
    ChangeClothPanel* panel = OpenWardrobe();
    EXPECT_EQ(panel->gameObject()->GetComponentsInChildren<LockItem>().size(), 14u);

    struct Case {
        int ball;
        const char* control;
        const char* text;  // of the control's label, if any
    };
    const Case cases[] = {
        {1, "usingboard", nullptr},             // worn, unlocked from the start
        {2, "priceboard", "priceboard/price"},  // 200 coins
        {11, "getfreeboard", "getfreeboard/count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ball);
        LockItem* item = Entry(panel, c.ball);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Control(item), c.control);
    }
    // The labels carry the amounts behind the states: a price of 200 coins, and 0 of 3 videos
    // watched.
    EXPECT_EQ(TextAt(Entry(panel, 2)->gameObject(), "priceboard/price"), "200");
    EXPECT_EQ(TextAt(Entry(panel, 11)->gameObject(), "getfreeboard/count"), "0/3");
}

TEST_F(WardrobeTest, ACoinBallIsBoughtOnlyWithCoinsEnoughAndIsWornAtOnce) {
    ChangeClothPanel* panel = OpenWardrobe();
    LockItem* cherry = Entry(panel, 2);
    ASSERT_NE(cherry, nullptr);

    // Adding the difference brings the balance to exactly 199 whatever it was before, one short of
    // the price.
    GM().AddCoin(199 - GM().GetCurrentCoin(), false);
    cherry->OnClick();
    Step();
    EXPECT_EQ(GM().GetCurrentCoin(), 199) << "nothing is taken without the price";
    // Any state other than unlocked will do here; the test does not care which kind of lock the
    // ball has.
    EXPECT_NE(GM().GetItemLockState("ball:2"), LockType::Unlock);
    EXPECT_EQ(CountEvents("usecoin"), 0);

    // The missing coin makes 200, equal to the price, and the same click now succeeds and leaves
    // 0.
    GM().AddCoin(1, false);
    cherry->OnClick();
    Step();
    EXPECT_EQ(GM().GetCurrentCoin(), 0);
    EXPECT_EQ(GM().GetItemLockState("ball:2"), LockType::Unlock);
    // Buying also puts the ball on, so ball 1, worn until now, has to fall back from "in use" to
    // "can be used".
    EXPECT_EQ(GM().GetCurrentBallNo(), 2);
    EXPECT_EQ(CountEvents("usecoin"), 1);
    EXPECT_EQ(Control(cherry), "usingboard");
    EXPECT_EQ(Control(Entry(panel, 1)), "useboard") << "every entry redrew itself";
}

TEST_F(WardrobeTest, AVideoBallUnlocksAtItsCountAndACancelledVideoCountsNothing) {
    ChangeClothPanel* panel = OpenWardrobe();
    LockItem* lava = Entry(panel, 11);  // three videos
    ASSERT_NE(lava, nullptr);

    // A video is available but broken off, so the count must stay at 0.
    App().videoWatched = false;
    lava->OnClick();
    Step();
    EXPECT_EQ(lava->VideosWatched(), 0);

    App().videoWatched = true;
    // Two videos move the label to 1/3 and then 2/3 while the ball stays locked. The third click
    // is made after the loop, because it unlocks the ball and puts it on.
    for (int watched = 1; watched <= 2; ++watched) {
        lava->OnClick();
        Step();
        EXPECT_EQ(TextAt(lava->gameObject(), "getfreeboard/count"), std::to_string(watched) + "/3");
    }
    EXPECT_NE(GM().GetItemLockState("ball:11"), LockType::Unlock);
    lava->OnClick();
    Step();
    EXPECT_EQ(GM().GetItemLockState("ball:11"), LockType::Unlock);
    EXPECT_EQ(GM().GetCurrentBallNo(), 11);
    // The event marks the unlock and not the single videos, so three of them log it once.
    EXPECT_EQ(CountEvents("getfreeunlock"), 1);

    // Ball 12 is used because ball 11 is already unlocked. `videoWatched` is still true, so only
    // the missing video can keep the count at 0.
    App().videoAvailable = false;
    Entry(panel, 12)->OnClick();
    Step();
    EXPECT_EQ(Entry(panel, 12)->VideosWatched(), 0) << "no video, nothing granted";
}

}  // namespace
}  // namespace slingball::ui_test
