// The chest room: the box list and its guarantee, opening boxes with keys, the key video, the
// ways out, the success panel's way in, and the key bar of the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/ChestItemTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/SuccessPanel.h"
#include "ui/chestroom/ChestElement.h"
#include "ui/chestroom/ChestRewards.h"
#include "ui/chestroom/ChestRoomPanel.h"
#include "ui/chestroom/KeyLayer.h"

namespace slingball::ui_test {
namespace {

using engine::PlayerPrefs;

// Small rewards to fill the boxes around the best one; the smallest is 5 diamonds and the largest
// 15.
const std::vector<std::string> kSmall = {"coin_5", "coin_15", "coin_10"};

// Each chest skin won raises the need by three keys, up to nine: none won needs 3, one needs 6,
// and two or five need 9.
TEST(ChestRewardsTest, TheGuaranteeGrowsWithTheChestSkinsWon) {
    const int need[][2] = {{0, 3}, {1, 6}, {2, 9}, {5, 9}};
    for (const auto& c : need) EXPECT_EQ(ChestRewards::NeedKeyNum(c[0]), c[1]) << c[0];
}

// The openings come in bands of three, and the best reward falls in the band holding the remaining
// key count: 4 gives openings 4 to 6. Zero or a negative count, when more keys were spent than
// needed, uses the first band.
TEST(ChestRewardsTest, TheBestRewardSitsWhereTheRemainingKeysReach) {
    const struct {
        int remaining, first, last;
    } cases[] = {{-3, 1, 3}, {0, 1, 3}, {3, 1, 3}, {4, 4, 6}, {6, 4, 6}, {7, 7, 9}, {9, 7, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE("remaining " + std::to_string(c.remaining));
        ChestRewards::Openings place = ChestRewards::BestRewardOpenings(c.remaining);
        EXPECT_EQ(place.first, c.first);
        EXPECT_EQ(place.last, c.last);
        // The place within the band is random, so one list proves little; each of the 30 draws has
        // to keep the rules.
        for (int draw = 0; draw < 30; ++draw) {
            std::vector<std::string> list =
                ChestRewards::BuildItemList(kSmall, "ball13", c.remaining);
            ASSERT_EQ(list.size(), 9u);
            auto best = std::find(list.begin(), list.end(), "ball13");
            ASSERT_NE(best, list.end());
            EXPECT_EQ(std::count(list.begin(), list.end(), "ball13"), 1);
            // List positions start at 0 and openings at 1.
            int opening = static_cast<int>(best - list.begin()) + 1;
            EXPECT_GE(opening, c.first);
            EXPECT_LE(opening, c.last);
            for (const std::string& entry : list)
                EXPECT_TRUE(entry == "ball13" ||
                            std::find(kSmall.begin(), kSmall.end(), entry) != kSmall.end())
                    << entry;
        }
    }
}

TEST(ChestRewardsTest, DiamondRewardsReadTheirAmountAndAMalformedOneIsReported) {
    EXPECT_TRUE(ChestRewards::IsDiamondReward("coin_100"));
    EXPECT_FALSE(ChestRewards::IsDiamondReward("ball13"));
    EXPECT_EQ(ChestRewards::DiamondAmount("coin_5"), 5);
    EXPECT_EQ(ChestRewards::DiamondAmount("coin_100"), 100);
    for (const char* bad : {"coin_", "coin", "coin_1x", "coin_-4"}) {
        // A new capture for each bad key makes the count of 1 apply to that key alone. Trailing
        // text, a missing number and a negative one all give 0.
        engine::LogCapture log;
        EXPECT_EQ(ChestRewards::DiamondAmount(bad), 0) << bad;
        EXPECT_EQ(log.Count("has no diamond amount"), 1) << bad;
    }
}

class ChestRoomTest : public ResultPanelFixture {
protected:
    // The chest room of a player holding `keys` keys, `won` chest skins (the first rows of the
    // chest table) and `used` keys spent on the chest since the last one.
    ChestRoomPanel* OpenRoom(int keys = 3, int won = 0, int used = 0) {
        const auto& rows = ChestItemTemplate::Dic();
        // The loop stops at the end of the table, so asking for more skins than it has rows simply
        // unlocks them all.
        for (int i = 0; i < won && i < static_cast<int>(rows.Count()); ++i)
            GM().UnlockItemSkill(rows.At(i)->itemKey);
        PlayerPrefs::SetInt("CHEST_KEY_NUM", keys);
        PlayerPrefs::SetInt("CHEST_USED_KEY_NUM", used);
        // Cleared after the unlocks, so that setup leaves no events, but before the panel opens,
        // so that its own opening event is kept.
        engine::Analytics::Clear();
        ChestRoomPanel* room = Open<ChestRoomPanel>(ChestRoomPanel::kTemplate);
        EXPECT_NE(room, nullptr);
        Step();
        return room;
    }

    std::vector<ChestElement*> Boxes(ChestRoomPanel* room) {
        return room->gameObject()->GetComponentsInChildren<ChestElement>();
    }

    // Taps box `index` (0..8) as a finger would, then lets the state check run.
    void Tap(ChestRoomPanel* room, int index, double wait = 0) {
        ChestElement* box = Boxes(room).at(static_cast<size_t>(index));
        engine::Vector2 centre;
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(engine::RectTransformUtility::CenterPixel(*RT(box->gameObject()), centre));
        Click(centre.x, centre.y);
        if (wait > 0) RunFor(wait);
    }

    // Taps boxes `from` up to but not including `to`, with 0.6 s after each tap, so (0, 3) opens
    // the first three.
    void TapEach(ChestRoomPanel* room, int from, int to) {
        for (int i = from; i < to; ++i) Tap(room, i, 0.6);
        RunFor(1.2);  // past the state check
    }

    // The reward keys in the order the boxes were opened, taken from the analytics events. They
    // add up from OpenRoom on, so a second round of taps extends the list.
    static std::vector<std::string> OpenedRewards() {
        std::vector<std::string> keys;
        for (const auto& event : engine::Analytics::Events())
            if (event.name == "OpenChest")
                keys.push_back(std::get<std::string>(event.params.Find("itemKey")->Value()));
        return keys;
    }

    static bool Shows(ChestRoomPanel* room, const char* path) {
        return Shown(room->gameObject(), path);
    }
};

TEST_F(ChestRoomTest, AFirstVisitWinsTheFirstChestSkinWithItsThreeKeys) {
    ChestRoomPanel* room = OpenRoom();
    EXPECT_EQ(room->needKeyNum, 3);
    EXPECT_EQ(room->mBestRewardItemKey, "ball13");
    EXPECT_TRUE(Shows(room, "BestRewardLayerboard/Ball"));
    EXPECT_FALSE(Shows(room, "BestRewardLayerboard/CoinLayer"));
    EXPECT_EQ(CountEvents("InChestRoom"), 1);
    int diamonds = GM().GetCurrentDiamond();

    // Nothing won and nothing spent leaves 3 keys to go, so the skin must be within these three
    // openings, though which one is random.
    TapEach(room, 0, 3);
    std::vector<std::string> opened = OpenedRewards();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "ball13"), 1);
    EXPECT_TRUE(GM().IsItemSkillUnlock("ball13"));
    EXPECT_EQ(GM().GetCurrentBallNo(), 13);
    EXPECT_EQ(GM().GetChestUnlockCount(), 1);
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 0);
    // The count starts over at the skin: only the openings after it are counted.
    int skinAt =
        static_cast<int>(std::find(opened.begin(), opened.end(), "ball13") - opened.begin());
    // With the skin in the first box (index 0) two openings follow and the count is 2; with it in
    // the third (index 2) the count is 0.
    EXPECT_EQ(GM().GetUsedKeyNum(), 2 - skinAt);
    // The two diamond boxes paid their amount plus 0..9 each, and show it.
    int paid = GM().GetCurrentDiamond() - diamonds;
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* box = Boxes(room)[static_cast<size_t>(i)]->gameObject();
        if (Shown(box, "CoinLayer")) {
            shown += std::stoi(TextAt(box, "CoinLayer/num"));
        } else {
            EXPECT_TRUE(Shown(box, "Ball"));
            EXPECT_EQ(TextAt(box, "name"), "Crystal");
        }
    }
    EXPECT_EQ(paid, shown);
    // The least is 5 + 0 twice, the most 15 + 9 twice, as both boxes may hold the same reward.
    EXPECT_GE(paid, 10);
    EXPECT_LE(paid, 48);
    // Keys spent, boxes left: leave, or three more keys for a video.
    EXPECT_TRUE(Shows(room, "BtnNo"));
    EXPECT_TRUE(Shows(room, "BtnWatchGet"));
    EXPECT_FALSE(Shows(room, "BtnClose"));
    EXPECT_FALSE(Shows(room, "@Chest:Hint"));
}

TEST_F(ChestRoomTest, TheSecondChestSkinNeedsTheKeyVideo) {
    ChestRoomPanel* room = OpenRoom(3, 1);
    EXPECT_EQ(room->needKeyNum, 6);
    EXPECT_EQ(room->mBestRewardItemKey, "trail9");
    // One skin won needs 6 keys, and none are spent yet, so the skin waits in openings 4 to 6 and
    // cannot show up in this round.
    TapEach(room, 0, 3);
    std::vector<std::string> opened = OpenedRewards();
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "trail9"), 0);
    EXPECT_EQ(GM().GetUsedKeyNum(), 3);

    ClickButton(room->gameObject(), "BtnWatchGet");
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 3);
    EXPECT_EQ(room->leftKeyNumber, 3);
    EXPECT_EQ(CountEvents("GetKey"), 1);
    TapEach(room, 3, 6);
    opened = OpenedRewards();
    ASSERT_EQ(opened.size(), 6u);
    // Skips the first round's three entries, so the skin is looked for only among the boxes paid
    // for by the video.
    EXPECT_EQ(std::count(opened.begin() + 3, opened.end(), "trail9"), 1);
    EXPECT_TRUE(GM().IsItemSkillUnlock("trail9"));
    EXPECT_EQ(GM().GetCurrentTrailNo(), 9);
    int skinAt =
        static_cast<int>(std::find(opened.begin(), opened.end(), "trail9") - opened.begin());
    EXPECT_EQ(GM().GetUsedKeyNum(), 5 - skinAt);
}

TEST_F(ChestRoomTest, KeysUsedOnAnEarlierVisitBringTheBestSkinForward) {
    ChestRoomPanel* room = OpenRoom(3, 1, 3);
    ASSERT_EQ(room->itemList.size(), 9u);
    auto best = std::find(room->itemList.begin(), room->itemList.end(), "trail9");
    // The need of 6 less the 3 keys already spent leaves 3, which puts the skin at index 0 to 2.
    // If it were not in the list, find would give the end, 9, and this check would fail too.
    EXPECT_LT(best - room->itemList.begin(), 3);
}

TEST_F(ChestRoomTest, WithEveryChestSkinOwnedTheBestRewardIsAHundredDiamonds) {
    // Six keys already spent on the chest: the diamonds come within this visit's three.
    ChestRoomPanel* room = OpenRoom(3, 6, 6);
    EXPECT_TRUE(room->isBestRewardAllFinish);
    EXPECT_EQ(room->mBestRewardItemKey, "coin_100");
    EXPECT_TRUE(Shows(room, "BestRewardLayerboard/CoinLayer"));
    EXPECT_EQ(TextAt(room->gameObject(), "BestRewardLayerboard/CoinLayer/num"), "100");
    EXPECT_FALSE(Shows(room, "BestRewardLayerboard/Ball"));
    TapEach(room, 0, 3);
    int best = 0;
    for (int i = 0; i < 3; ++i)
        best = std::max(best, std::stoi(TextAt(Boxes(room)[static_cast<size_t>(i)]->gameObject(),
                                               "CoinLayer/num")));
    // The hundred gets the same extra 0 to 9 as the small rewards. Those reach 24 at most, so the
    // maximum can only come from the best box.
    EXPECT_GE(best, 100);
    EXPECT_LE(best, 109);
    EXPECT_EQ(GM().GetUsedKeyNum(), 9);  // diamonds do not end the count
}

TEST_F(ChestRoomTest, WithAllNineBoxesOpenOnlyCloseIsOffered) {
    ChestRoomPanel* room = OpenRoom();
    // The first round spends the keys held on entry, and the next two each start with a video for
    // three more: boxes 0 to 2, 3 to 5, then 6 to 8.
    for (int visitKeys = 0; visitKeys < 3; ++visitKeys) {
        if (visitKeys > 0) ClickButton(room->gameObject(), "BtnWatchGet");
        TapEach(room, 3 * visitKeys, 3 * visitKeys + 3);
    }
    EXPECT_EQ(room->leftBox, 0);
    EXPECT_EQ(OpenedRewards().size(), 9u);
    EXPECT_TRUE(Shows(room, "BtnClose"));
    EXPECT_FALSE(Shows(room, "BtnNo"));
    EXPECT_FALSE(Shows(room, "BtnWatchGet"));
}

TEST_F(ChestRoomTest, ABoxWithoutAKeyOrAlreadyOpenChangesNothing) {
    ChestRoomPanel* room = OpenRoom();
    TapEach(room, 0, 3);
    int diamonds = GM().GetCurrentDiamond();
    // All three keys are gone, so this tap is refused. The short wait lets the refusal animation
    // start and still be the current state when it is checked.
    Tap(room, 4, 0.1);
    EXPECT_FALSE(Boxes(room)[4]->isOpen);
    EXPECT_EQ(StateOf(Boxes(room)[4]->gameObject()), "ChestElement@Cant");
    // Calls the handler directly, so the box itself has to refuse, whatever its button would do
    // with a tap.
    Boxes(room)[0]->OnElementClick();  // an open box
    EXPECT_EQ(GM().GetCurrentDiamond(), diamonds);
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 0);
    EXPECT_EQ(OpenedRewards().size(), 3u);
    EXPECT_EQ(room->leftBox, 6);
}

TEST_F(ChestRoomTest, ACancelledVideoGivesNoKeysAndNoThanksStillLeavesOnce) {
    ChestRoomPanel* room = OpenRoom();
    int closed = 0;
    room->OnChestPanelClose.AddFor(*room, [&closed] { ++closed; });
    TapEach(room, 0, 3);
    App().videoWatched = false;
    ClickButton(room->gameObject(), "BtnWatchGet");
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 0);
    EXPECT_EQ(room->leftKeyNumber, 0);
    ClickButton(room->gameObject(), "BtnNo");
    // A second leave, while the panel is already on its way out, must not raise the close event
    // again.
    room->OnLeaveClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(StateOf(room->gameObject()), "ChestRoomPanel@Out");
    const engine::AnalyticsEvent* close = nullptr;
    // Keeps the last matching event. The pointer refers into the event list, so nothing may be
    // recorded before it is read.
    for (const auto& event : engine::Analytics::Events())
        if (event.name == "CloseChest") close = &event;
    ASSERT_NE(close, nullptr);
    // `useKey` is 3 for the three boxes opened on this visit, wherever the skin was. The saved
    // count differs, as it starts over at the skin.
    EXPECT_EQ(close->params,
              (engine::AnalyticsParams{{"useKey", 3}, {"needKey", 3}, {"rewardKey", "ball13"}}));
}

TEST_F(ChestRoomTest, TheSuccessPanelsChestRoomOpensItAndLeavingReloadsTheScene) {
    GoTo(3, 3);
    PlayerPrefs::SetInt("CHEST_KEY_NUM", 3);
    SuccessPanel* success = Open<SuccessPanel>(SuccessPanel::kTemplate);
    ASSERT_NE(success, nullptr);
    Step();
    ClickButton(success->gameObject(), "ChestRoom");
    auto* room = TolvikUtils::FindComponent<ChestRoomPanel>(engine::GameObject::Find("Canvas"),
                                                            "ChestRoomPanel");
    ASSERT_NE(room, nullptr);
    RunFor(0.6);
    TapEach(room, 0, 3);
    EXPECT_EQ(sceneBuilds, 1);
    ClickButton(room->gameObject(), "BtnNo");
    // Leaves time for the way out to finish and the scene to be built again. `room` belongs to the
    // old scene and is not used after this.
    RunFor(4);
    EXPECT_EQ(sceneBuilds, 2);
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 0);
}

class KeyBarTest : public ResultPanelFixture {
protected:
    // The in-level panel's key bar with `keys` keys held.
    KeyLayer* OpenBar(int keys) {
        // Saved before the bar is created, so that the bar starts out showing these keys.
        PlayerPrefs::SetInt("CHEST_KEY_NUM", keys);
        engine::GameObject* panel = engine::GameObject::Create(
            "InLevelPanel", RectType(), engine::GameObject::Find("Canvas")->transform());
        engine::GameObject* bar =
            TolvikUtils::InstantiateTemplate(KeyLayer::kTemplate, panel->transform());
        // ASSERT cannot be used in a function that returns a value, so a missing template comes
        // back as null and the tests stop on it themselves.
        EXPECT_NE(bar, nullptr);
        return bar ? bar->GetComponent<KeyLayer>() : nullptr;
    }
};

TEST_F(KeyBarTest, ShowsTheKeysHeldAndJumpsANewOneInFromWhereItLay) {
    KeyLayer* bar = OpenBar(1);
    ASSERT_NE(bar, nullptr);
    engine::GameObject* root = bar->gameObject();
    EXPECT_EQ(bar->currentKeyNum, 1);
    EXPECT_TRUE(Shown(root, "fullKey1"));
    EXPECT_FALSE(Shown(root, "fullKey2"));
    // The resting place is read before the key is given, because the jump moves this same object.
    // The start lies about 5.4 units away (2 across, 5 down).
    engine::Vector3 home = TolvikUtils::FindObject(root, "fullKey2")->transform()->position();
    engine::Vector3 from = home + engine::Vector3{2, -5, 0};

    KeyLayer::GiveKey(from);
    // The player's count rises at once, without waiting for the jump to land.
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 2);
    EXPECT_EQ(bar->currentKeyNum, 2);
    engine::GameObject* key = TolvikUtils::FindObject(root, "fullKey2");
    EXPECT_TRUE(key->activeSelf());
    Step();
    // One step into the jump the key must still be well away from its slot; a key that merely
    // appeared in place would fail here.
    EXPECT_GT(glm::length(key->transform()->position() - home), 1.0f);
    RunFor(0.6);
    EXPECT_LT(glm::length(key->transform()->position() - home), 1e-3f);
}

TEST_F(KeyBarTest, AtThreeKeysTheThirdKeyJumpsAgainAndTheCountStays) {
    KeyLayer* bar = OpenBar(3);
    ASSERT_NE(bar, nullptr);
    engine::GameObject* third = TolvikUtils::FindObject(bar->gameObject(), "fullKey3");
    engine::Vector3 home = third->transform()->position();
    KeyLayer::GiveKey(home + engine::Vector3{0, -4, 0});
    // A second key during the jump starts it over from its own place.
    RunFor(0.2);
    // The key is in mid-air at this point. If the new jump took the current position as its goal,
    // the key would come to rest away from its slot and the last check would fail.
    KeyLayer::GiveKey(home + engine::Vector3{0, -4, 0});
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 3);
    EXPECT_EQ(bar->currentKeyNum, 3);
    RunFor(0.6);
    EXPECT_LT(glm::length(third->transform()->position() - home), 1e-3f);
}

// No bar is built here, so the saved count must go up by itself, from 0 to 1, with nothing to
// animate.
TEST_F(KeyBarTest, WithoutAKeyBarTheKeyStillReachesThePlayer) {
    PlayerPrefs::SetInt("CHEST_KEY_NUM", 0);
    KeyLayer::GiveKey({0, 0, 0});
    EXPECT_EQ(GM().GetLeftChestKeyNum(), 1);
}

}  // namespace
}  // namespace slingball::ui_test
