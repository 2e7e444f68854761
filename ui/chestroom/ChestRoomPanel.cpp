/*
 * Runs one visit to the chest room. SuperOnAwake binds the parts and buttons, and SuperOnStart
 * picks the best reward and builds the reward list around it. OpenChest hands out the front entry,
 * counts down boxes and keys, and schedules CheckState, which brings in the exit buttons once keys
 * or boxes run out. A watched video refills the keys for another round. Once mLeft is set, button
 * clicks and a late video callback change nothing.
 */
#include "ui/chestroom/ChestRoomPanel.h"

#include <algorithm>

#include "config/ChestItemTemplate.h"
#include "config/ItemSkillTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "game/GameManager.h"
#include "ui/ResultPanelParts.h"
#include "ui/chestroom/ChestRewards.h"
#include "ui/chestroom/ChestRoomParts.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<ChestRoomPanel> kChestRoomPanel("ChestRoomPanel", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Method("CheckState", &ChestRoomPanel::CheckState);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(ChestRoomPanel::kTemplate,
                                                                "ChestRoomPanel");

constexpr const char* kCheckState = "CheckState";

GameManager& GM() {
    return *GameManager::Instance();
}

}  // namespace

void ChestRoomPanel::SuperOnAwake() {
    FindParts();
    WireButtons();
    TolvikUtils::AutoSetLabel(gameObject());
    ChestRoomParts::Report("InChestRoom");
}

void ChestRoomPanel::FindParts() {
    engine::GameObject* root = gameObject();
    mPanelAnimator = root->GetComponent<engine::Animator>();
    mBtnLayerGo = TolvikUtils::FindObject(root, "btnLayer");
    if (engine::GameObject* layer = mBtnLayerGo.Get())
        mBtnLayerAnimator = layer->GetComponent<engine::Animator>();
    mBestRewardLayerGo = TolvikUtils::FindObject(root, "BestRewardLayerboard");
    mKeyLayerGo = TolvikUtils::FindObject(root, "KeyLayer");
    mHintGo = TolvikUtils::FindObject(root, "@Chest:Hint");
}

void ChestRoomPanel::WireButtons() {
    engine::GameObject* root = gameObject();
    mBtnWatchGet = WireResultButton(
        root, "BtnWatchGet", *this, [this] { OnWatchGetClick(); }, true);
    mBtnNo = WireResultButton(
        root, "BtnNo", *this, [this] { OnLeaveClick(); }, true);
    mBtnClose = WireResultButton(
        root, "BtnClose", *this, [this] { OnLeaveClick(); }, true);
}

void ChestRoomPanel::SuperOnStart() {
    needKeyNum = ChestRewards::NeedKeyNum(GM().GetChestUnlockCount());
    // This has to run before the list is built, because it sets the mBestRewardItemKey that
    // BuildItemList places.
    ShowBestReward();
    // If 6 keys are needed and 3 were used on earlier visits, 3 are missing and the best reward
    // lands in openings 1..3, within reach of this visit's keys. With none used, 6 are missing and
    // it lands in 4..6, which takes the keys of a video.
    itemList = ChestRewards::BuildItemList({level1_coin_num, level2_coin_num, level3_coin_num},
                                           mBestRewardItemKey, needKeyNum - GM().GetUsedKeyNum());
}

void ChestRoomPanel::ShowBestReward() {
    const ChestItemTemplate* chest = GM().GetCurrentChestItem();
    // itemTem ends up null both when there is no current chest item and when its row names an
    // unknown skin; either way the diamond offer below is used.
    itemTem = chest ? ItemSkillTemplate::Tem(chest->itemKey) : nullptr;
    if (chest && !itemTem)
        engine::Log::Error("ChestRoomPanel: chest row " + chest->key + " names the item \"" +
                           chest->itemKey + "\" that ItemSkillTemplate lacks; offering diamonds");
    engine::GameObject* board = mBestRewardLayerGo.Get();
    if (itemTem) {
        mBestRewardItemKey = itemTem->key;
        ChestRoomParts::ShowSkinPicture(board, *itemTem);
        ShowResultPart(board, "CoinLayer", false);
        return;
    }
    isBestRewardAllFinish = true;
    // This key decides what is paid, while BEST_REWARD_COIN is only the number on the board, so
    // the two must be changed together.
    mBestRewardItemKey = best_coin_num;
    ShowResultPart(board, "Ball", false);
    ShowResultPart(board, "Trail", false);
    ShowResultPart(board, "CoinLayer", true);
    SetResultText(board, "CoinLayer/num", std::to_string(BEST_REWARD_COIN));
}

std::string ChestRoomPanel::OpenChest() {
    ++totalUseKeyCount;
    TolvikUtils::SetActive(mHintGo.Get(), false);
    // Dropping the pending check restarts the delay, so boxes opened in quick succession lead to
    // one check after the last of them.
    CancelInvoke(kCheckState);
    --leftBox;
    // The visit's keys go from the first to the third.
    PlayKeys("ChestKey@Use", 4 - leftKeyNumber, 4 - leftKeyNumber);
    leftKeyNumber = std::max(0, leftKeyNumber - 1);
    Invoke(kCheckState, kStateCheckDelay);
    if (itemList.empty()) {
        // Nine boxes take nine entries; a tenth opening is a wiring fault of the template.
        engine::Log::Error("ChestRoomPanel: more boxes opened than the visit's nine rewards");
        return level1_coin_num;
    }
    std::string reward = itemList.front();
    itemList.erase(itemList.begin());
    ChestRoomParts::Report("OpenChest", {{"itemKey", reward}});
    return reward;
}

void ChestRoomPanel::CheckState() {
    bool allOpen = leftBox <= 0;
    // While both keys and closed boxes remain there is nothing to offer, and the button layer is
    // left as it is.
    if (!allOpen && leftKeyNumber > 0) return;
    // With every box open only "BtnClose" makes sense; otherwise the player may leave by "BtnNo"
    // or watch for more keys. The choice is made before the layer animates in, so the right
    // buttons appear.
    TolvikUtils::SetActive(mBtnClose.Get(), allOpen);
    TolvikUtils::SetActive(mBtnNo.Get(), !allOpen);
    TolvikUtils::SetActive(mBtnWatchGet.Get(), !allOpen);
    ChestRoomParts::Play(mBtnLayerAnimator.Get(), "ChestRoomBtn@In");
}

void ChestRoomPanel::OnWatchGetClick() {
    if (mLeft) return;
    GM().WatchVideo(engine::WhileAlive(this, [](ChestRoomPanel& panel) { panel.GrantVideoKeys(); }),
                    kKeyVideo, {}, "3");
}

void ChestRoomPanel::GrantVideoKeys() {
    // The video can finish after the player has left, so the test made at the click is repeated
    // here.
    if (mLeft) return;
    PlayKeys("ChestKey@Show", 1, 3);
    ChestRoomParts::Play(mBtnLayerAnimator.Get(), "ChestRoomBtn@Out");
    // Two counts must rise together: leftKeyNumber drives the key pictures and CheckState, while
    // GameManager's stored keys are what a box spends. Setting it to 3 also makes the next opening
    // start at key1 again.
    leftKeyNumber = 3;
    GM().AddChestKey(3);
}

void ChestRoomPanel::OnLeaveClick() {
    if (mLeft || !TolvikUtils::CanClick("No", kLeaveCooldown)) return;
    // Set before the event is raised, so a listener that leads back here is turned away, and boxes
    // stop taking taps during the out animation.
    mLeft = true;
    ChestRoomParts::Play(mPanelAnimator.Get(), "ChestRoomPanel@Out");
    // A check still pending would otherwise animate the button layer in while the panel is going
    // out.
    CancelInvoke(kCheckState);
    ChestRoomParts::Report(
        "CloseChest",
        {{"useKey", totalUseKeyCount}, {"needKey", needKeyNum}, {"rewardKey", mBestRewardItemKey}});
    if (!OnChestPanelClose.Empty()) OnChestPanelClose.Invoke();
}

void ChestRoomPanel::PlayKeys(const char* state, int first, int last) {
    for (int i = first; i <= last; ++i)
        ChestRoomParts::Play(TolvikUtils::FindObject(mKeyLayerGo.Get(), "key" + std::to_string(i)),
                             state);
}

}  // namespace slingball
