/*
 * Drives the store through simulated frames, clicks and drags, and compares what its widgets show
 * with what the game state holds. The panel tests set up unlocks, the worn skin and diamonds first
 * and open the store afterwards, because its page and button states are read as soon as it is
 * open. Rolling and page snapping take time, so frames are stepped before the outcome is checked.
 * The pure scale functions are checked without a fixture, and the store button's dot on a button
 * instantiated by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ItemSkillTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/FlyTipPanel.h"
#include "ui/store/ClothBtn.h"
#include "ui/store/ItemElement.h"
#include "ui/store/PageView.h"
#include "ui/store/StorePanel.h"

namespace slingball::ui_test {
namespace {

class StorePanelTest : public ResultPanelFixture {
protected:
    // The base set-up runs first, so the two unlocks land in the state it prepares. They give the
    // tests a baseline of two owned skins, one ball and one trail, on which the expected counts
    // and percentages build.
    void SetUp() override {
        ResultPanelFixture::SetUp();
        GM().UnlockItemSkill("ball17");
        GM().UnlockItemSkill("trail1");
    }

    // The store opened as the store button opens it, its page shown.
    StorePanel* OpenStore() {
        StorePanel* store = Open<StorePanel>(StorePanel::kTemplate);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed opening is
        // recorded here and the test carries on with the pointer.
        EXPECT_NE(store, nullptr);
        StepSeconds(0.1f);
        return store;
    }
    // Turns seconds into frames at 60 per second. Adding 0.5 before the cast rounds to the nearest
    // frame, so 3.6 seconds give 216 steps even if the float product falls just short.
    void StepSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Step();
    }
    static engine::GameObject* Part(StorePanel* store, const std::string& name) {
        return TolvikUtils::FindObjectByNameInAllChildren(store->gameObject(), name);
    }
    // True only if the object exists, has a Button with its flag set and is active along with its
    // parents. A missing object or component gives false instead of a crash.
    static bool Interactable(StorePanel* store, const std::string& name) {
        engine::GameObject* go = Part(store, name);
        auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
        return button && button->interactable && go->activeInHierarchy();
    }
    // The keys of the rows of `type` and lock kind `lock`, in table order.
    static std::vector<std::string> Rows(const std::string& type, int lock) {
        std::vector<std::string> keys;
        for (const ItemSkillTemplate* row : ItemSkillTemplate::Dic())
            if (row->itemType == type && row->LockType == lock) keys.push_back(row->key);
        return keys;
    }
    // Filters the keys by the live unlock state and keeps their order, so its size tells how many
    // were won and its first entry names a single win.
    std::vector<std::string> Unlocked(const std::vector<std::string>& keys) {
        std::vector<std::string> out;
        for (const auto& key : keys)
            if (GM().IsItemSkillUnlock(key)) out.push_back(key);
        return out;
    }
    // Leaves only the last `left` normal balls locked.
    void LeaveNormalBallsLocked(size_t left) {
        std::vector<std::string> normal = Rows("ball", 2);
        // Adding `left` to the index, rather than subtracting it from the unsigned size, avoids a
        // wrap-around when `left` exceeds the number of rows; then nothing is unlocked. With
        // `left` 1 only the last row stays locked.
        for (size_t i = 0; i + left < normal.size(); ++i) GM().UnlockItemSkill(normal[i]);
    }
};

TEST_F(StorePanelTest, ADiamondWinTakesThePriceUnlocksOneSkinOfThePageAndWearsIt) {
    // One win costs 120, so 150 leaves 30, too little for a second. That remainder is what must
    // switch the button off at the end.
    GM().AddDiamond(150, false);
    StorePanel* store = OpenStore();
    ASSERT_EQ(store->currentPanelType, StorePanel::PanelType::NormalPanel);
    EXPECT_TRUE(Interactable(store, "BtnDiamondGet"));
    EXPECT_EQ(TextAt(store->gameObject(), "BtnDiamondGet/num"), "120");
    EXPECT_EQ(TextAt(store->gameObject(), "offlineRateText"), "100%");
    // The count is taken as a baseline after opening, so unlock events from the set-up cannot be
    // mistaken for the win.
    int unlocksBefore = CountEvents("unlockItem");

    ClickButton(store->gameObject(), "BtnDiamondGet");
    EXPECT_EQ(GM().GetCurrentDiamond(), 30);
    EXPECT_TRUE(store->IsRolling());
    EXPECT_FALSE(Interactable(store, "Close"));  // nothing can be pressed while it rolls
    // These 216 frames outlast the roll; the win is checked only after them, while the price is
    // already gone right after the click.
    StepSeconds(3.6f);

    std::vector<std::string> won = Unlocked(Rows("ball", 2));
    ASSERT_EQ(won.size(), 1u);
    EXPECT_EQ(CountEvents("unlockItem"), unlocksBefore + 1);
    // The worn ball is held as a number and the table key as text, so the number is put behind
    // "ball" to compare them. Equality means the won skin was put on without another press.
    EXPECT_EQ("ball" + std::to_string(GM().GetCurrentBallNo()), won[0]);
    EXPECT_TRUE(store->isItemChange);
    EXPECT_EQ(TextAt(store->gameObject(), "offlineRateText"), "108%");  // 3 of 36 skins
    EXPECT_FALSE(Interactable(store, "BtnDiamondGet"));                 // 30 left
    EXPECT_TRUE(Interactable(store, "Close"));
}

TEST_F(StorePanelTest, WithoutEnoughDiamondsNothingIsTakenAndTheTipSaysSo) {
    // 100 is below the price of 120, so the disabled button alone would stop a normal click. The
    // direct call further down gets past the button and reaches the handler's own check of the
    // balance.
    GM().AddDiamond(100, false);
    StorePanel* store = OpenStore();
    EXPECT_FALSE(Interactable(store, "BtnDiamondGet"));
    store->OnDiamondGet();  // a tap that still arrives
    Step();
    EXPECT_EQ(GM().GetCurrentDiamond(), 100);
    EXPECT_TRUE(Unlocked(Rows("ball", 2)).empty());
    bool tipShown = false;
    // Several tips may sit on the canvas, so one with text is enough.
    for (auto* tip : engine::GameObject::Find("Canvas")->GetComponentsInChildren<FlyTipPanel>())
        tipShown |= !tip->Text().empty();
    EXPECT_TRUE(tipShown);
}

TEST_F(StorePanelTest, TheLastLockedSkinOfAPageIsWonAtOnceAndThePlayerCanStillLeave) {
    LeaveNormalBallsLocked(1);
    // 500 leaves 380 after the win, still more than the price. The button can then be off only
    // because the page has no locked skin left, not for lack of diamonds.
    GM().AddDiamond(500, false);
    StorePanel* store = OpenStore();
    ClickButton(store->gameObject(), "BtnDiamondGet");
    // With one candidate there is nothing to choose between, so no roll starts and the win is
    // complete right after the click.
    EXPECT_FALSE(store->IsRolling());
    EXPECT_EQ(Unlocked(Rows("ball", 2)).size(), Rows("ball", 2).size());
    EXPECT_EQ(GM().GetCurrentDiamond(), 380);
    EXPECT_FALSE(Interactable(store, "BtnDiamondGet"));  // nothing left to win
    EXPECT_TRUE(Interactable(store, "Close"));
    EXPECT_TRUE(Interactable(store, "TrailBtn"));
}

TEST_F(StorePanelTest, WithTwoLockedSkinsTheHighlightAlternatesAndTheLastOneHighlightedIsWon) {
    LeaveNormalBallsLocked(2);
    GM().AddDiamond(120, false);
    StorePanel* store = OpenStore();
    ASSERT_EQ(store->currentTabLockedItemList.size(), 2u);
    // A copy taken before the click keeps the same two elements under watch, whatever the win does
    // to the store's own list.
    std::vector<engine::Ref<ItemElement>> locked = store->currentTabLockedItemList;
    ClickButton(store->gameObject(), "BtnDiamondGet");
    std::vector<std::string> highlights;
    // The loop ends with the roll; the limit of 240 frames, four seconds, keeps a roll that never
    // stops from hanging the test. Looking before stepping also catches a highlight lit by the
    // click itself.
    for (int frame = 0; frame < 60 * 4 && store->IsRolling(); ++frame) {
        // A key is added only when it differs from the last one, so a highlight lasting many
        // frames counts once. A roll that lit the same skin twice running would therefore fall
        // short of the 21 expected entries.
        for (auto& element : locked)
            if (element->mRollingGo->activeSelf() &&
                (highlights.empty() || highlights.back() != element->Key()))
                highlights.push_back(element->Key());
        Step();
    }
    // With two skins taking turns, an odd count of 21 ends on the skin that began. The last entry
    // must also be the one unlocked, so the player sees the roll stop on the prize.
    ASSERT_EQ(highlights.size(), 21u);
    for (size_t i = 1; i < highlights.size(); ++i) EXPECT_NE(highlights[i], highlights[i - 1]);
    EXPECT_EQ(Unlocked(Rows("ball", 2)).size(), Rows("ball", 2).size() - 1);
    EXPECT_TRUE(GM().IsItemSkillUnlock(highlights.back()));
}

TEST_F(StorePanelTest, OpensOnThePageOfTheWornSkin) {
    GM().UnlockItemSkill("ball10");
    // Worn before the store opens, since the starting page follows the worn skin. Page numbers
    // count from 0, so the legend page is 2.
    GM().SetCurrentBallNo(10);  // a legend skin
    // Exactly the legend price: an equal balance must be enough to enable the button.
    GM().AddDiamond(480, false);
    StorePanel* store = OpenStore();
    EXPECT_EQ(store->Pages()->GetPageNum(), 2);
    EXPECT_EQ(store->currentPanelType, StorePanel::PanelType::LegendPanel);
    EXPECT_TRUE(Shown(store->gameObject(), "type_Legend"));
    EXPECT_EQ(TextAt(store->gameObject(), "BtnDiamondGet/num"), "480");
    EXPECT_TRUE(Interactable(store, "BtnDiamondGet"));
}

TEST_F(StorePanelTest, TheTrailTabShowsEveryTrailAndTheWornOneSelected) {
    StorePanel* store = OpenStore();
    ClickButton(store->gameObject(), "TrailBtn");
    StepSeconds(0.1f);
    EXPECT_EQ(store->currentBigType, ItemType::Trail);
    EXPECT_EQ(store->currentTabElementDic.size(), 12u);
    // The lookup with at() throws on a missing key, so a trail absent from the tab fails the test
    // instead of adding an empty entry to the map.
    ItemElement* first = store->currentTabElementDic.at("trail1").Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isSelected && first->isUnlock);
    // Only the trail unlocked by the fixture counts as owned, hence 1 of 12.
    EXPECT_EQ(TextAt(store->gameObject(), "progressText"), "1/12");
    ItemElement* locked = store->currentTabElementDic.at("trail7").Get();
    EXPECT_EQ(TextAt(locked->gameObject(), "name"), ItemElement::kLockedName);
    EXPECT_TRUE(locked->SkillGo->activeSelf());  // the box tells it holds a skill
}

// A drag of a third of a page to the left on the pages, held `seconds` before the release.
struct DragCase {
    float seconds;
    // Share of a page's width that the finger travels, with a page taken as 1000 pixels: 0.6 gives
    // 600.
    float pages;
    // Page number expected after the release, counted from 0; the drag starts on page 0, so 0
    // means it snapped back.
    int landsOn;
};

TEST_F(StorePanelTest, ADragTurnsOnePageWhenLongOrQuickEnoughElseTheViewSnapsBack) {
    // The first two cases share the distance and differ in time: a third of a page turns in 0.3
    // seconds but not in 0.8. The third is as slow as the second, yet turns because 0.6 of a page
    // is long enough.
    const DragCase cases[] = {{0.3f, 1 / 3.f, 1}, {0.8f, 1 / 3.f, 0}, {0.8f, 0.6f, 1}};
    for (const DragCase& c : cases) {
        StorePanel* store = OpenStore();
        PageView* pages = store->Pages();
        ASSERT_EQ(pages->GetPageNum(), 0);
        engine::Vector2 centre;
        ASSERT_TRUE(
            engine::RectTransformUtility::CenterPixel(*RT(Part(store, "Scroll View")), centre));
        int frames = static_cast<int>(c.seconds * 60);
        float distance = c.pages * 1000;
        Down(centre.x, centre.y);
        // At 0.3 seconds there are 18 frames and 16 moves, which leaves two for the press and the
        // release. The last move already reaches the full distance, so the release adds no jump
        // that could pass for speed.
        for (int i = 1; i <= frames - 2; ++i)
            MoveTo(centre.x - distance * static_cast<float>(i) / static_cast<float>(frames - 2),
                   centre.y);
        Up(centre.x - distance, centre.y);
        // Gives the view a second to settle, as the position is compared with the page's resting
        // place to within 0.002.
        StepSeconds(1);
        EXPECT_EQ(pages->GetPageNum(), c.landsOn) << c.seconds << " s, " << c.pages << " page";
        EXPECT_FALSE(pages->IsScrolling());
        EXPECT_NEAR(pages->Scroll()->horizontalNormalizedPosition(), pages->PagePosition(c.landsOn),
                    0.002f);
        // The store is removed and a frame stepped, so the next case opens a new one on page 0.
        store->DirectDestroy();
        Step();
    }
}

// The rate runs in a straight line from 100 at the 2 starting skins to 400 at all 36: 19 skins are
// 17 of the 34 steps, so half of the extra 300, giving 250. The bar starts at 50 and gains 100
// times the owned share: 10 of 50 adds 20, giving 70.
TEST(StoreValues, OfflineRateAndBarWidthsFollowTheirScales) {
    EXPECT_EQ(StorePanel::OfflineRatePercent(2, 36), 100);
    EXPECT_EQ(StorePanel::OfflineRatePercent(19, 36), 250);
    EXPECT_EQ(StorePanel::OfflineRatePercent(36, 36), 400);
    EXPECT_FLOAT_EQ(StorePanel::BarWidth(0, 50), 50);
    EXPECT_FLOAT_EQ(StorePanel::BarWidth(10, 50), 70);
    EXPECT_FLOAT_EQ(StorePanel::BarWidth(5, 5), 150);
}

TEST_F(StorePanelTest, TheStoreButtonsDotShowsOnceASkinCanBePaidFor) {
    engine::GameObject* go = TolvikUtils::InstantiateTemplate(
        ClothBtn::kTemplate, engine::GameObject::Find("Canvas")->transform());
    ASSERT_NE(go, nullptr);
    // One diamond below the lowest price of 120, so the single diamond added later is what crosses
    // the limit.
    GM().AddDiamond(119, true);
    StepSeconds(0.2f);
    EXPECT_FALSE(Shown(go, "dot"));
    GM().AddDiamond(1, true);
    // No frame is stepped after the second payment, so the dot has to react to the change itself
    // and not to a later update.
    EXPECT_TRUE(Shown(go, "dot"));
    ClickButton(go->transform()->parent()->gameObject(), "ClothBtn");
    EXPECT_EQ(CountEvents("setting"), 1);
    EXPECT_NE(engine::GameObject::Find("Canvas")->GetComponentInChildren<StorePanel>(), nullptr);
}

}  // namespace
}  // namespace slingball::ui_test
