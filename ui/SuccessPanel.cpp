/*
 * Shows what the finished big level earned and offers the ways on. On awake the parts are found
 * and the buttons wired before anything is shown or hidden, because the later steps work on the
 * references stored by the earlier ones. The amounts are read from the game manager's counters for
 * the current level, both for the first display and again when a video pays out. The reward
 * buttons go through a video into PayExtra, which leaves the panel open, while Continue and the
 * chest room lead to a reload of the scene.
 */
#include "ui/SuccessPanel.h"

#include <string>

#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/moregame/MoreGameLayer.h"
#include "ui/AnimationEventCallback.h"
#include "ui/PanelManager.h"
#include "ui/ResultFlow.h"
#include "ui/ResultPanelParts.h"
#include "ui/chestroom/ChestRoomPanel.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<SuccessPanel> kSuccessPanel("SuccessPanel", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Method("OnContinueClick", &SuccessPanel::OnContinueClick);
    t.Method("OnDoubleCoinClick", &SuccessPanel::OnDoubleCoinClick);
    t.Method("OnX5CoinClick", &SuccessPanel::OnX5CoinClick);
    t.Method("OnChestClick", &SuccessPanel::OnChestClick);
});

// Dereferences the instance without a test, so the panel needs a living GameManager from its awake
// until its last callback.
GameManager& GM() {
    return *GameManager::Instance();
}

}  // namespace

void SuccessPanel::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    // Has to run first: SetNum, ShowKeys and ShowRewardButtons work on the references it stores.
    FindParts();
    ShowResultLevelInfo(root);
    // Kept in a field because two later steps depend on it: ShowRewardButtons picks X2 or X5 by
    // it, and PayExtra decides by it whether diamonds are paid.
    isDiamondLevel = GM().IsDiamondLevel();
    TolvikUtils::AutoSetLabel(root);
    WireButtons();
    ShowResultPart(root, "DiamondBoard", isDiamondLevel);
    TolvikUtils::SetActive(diamondGo.Get(), isDiamondLevel);
    SetNum(mCoinNumText.Get(), GM().currentLevelCollectCoin);
    SetNum(mDiamondNumText.Get(), GM().currentLevelCollectDiamond);
    ShowKeys();
    // Must follow WireButtons, which stores ChestRoomBtn, and the setting of isDiamondLevel.
    ShowRewardButtons();
    SampleSound2D::PlayEffect("UIIn");
    MoreGameLayer::ShowMoreGame();
}

void SuccessPanel::SuperOnStart() {
    TolvikUtils::SetActive(TolvikUtils::FindObject(kCanvasName, "CoinLayer"), false);
}

void SuccessPanel::FindParts() {
    engine::GameObject* root = gameObject();
    iconGo = TolvikUtils::FindObject(root, "icon");
    diamondGo = TolvikUtils::FindObject(root, "diamond");
    mCoinNumText = TolvikUtils::FindComponent<engine::Text>(root, "coinNum");
    mDiamondNumText = TolvikUtils::FindComponent<engine::Text>(root, "diamondNum");
    mCoinUiGo = TolvikUtils::FindObject(root, "CoinUI");
    mDoubleCoinGo = TolvikUtils::FindObject(root, "X2");
    mX5CoinGo = TolvikUtils::FindObject(root, "X5");
    mKeyLayer = TolvikUtils::FindObject(root, "KeyLayer");
    mAnimationEventCallback = root->GetComponent<AnimationEventCallback>();
}

void SuccessPanel::WireButtons() {
    engine::GameObject* root = gameObject();
    WireResultButton(
        root, "Continue", *this, [this] { OnContinueClick(); }, true);
    WireResultButton(
        root, "X2", *this, [this] { OnDoubleCoinClick(); }, true);
    WireResultButton(
        root, "X5", *this, [this] { OnX5CoinClick(); }, true);
    // The one button whose object is kept from the wiring, since ShowRewardButtons has to switch
    // it on or off.
    ChestRoomBtn = WireResultButton(
        root, "ChestRoom", *this, [this] { OnChestClick(); }, true);
}

void SuccessPanel::ShowKeys() {
    int keys = GM().GetLeftChestKeyNum();
    // Key objects are numbered from 1. Two keys light key1/gold and key2/gold, zero keys light
    // nothing, and a count above MAX_CHEST_KEY_NUM stops at that maximum. No gold is switched off
    // here, so the others stay as the template has them.
    for (int i = 1; i <= keys && i <= GameManager::MAX_CHEST_KEY_NUM; ++i)
        ShowResultPart(mKeyLayer.Get(), ("key" + std::to_string(i) + "/gold").c_str(), true);
}

void SuccessPanel::ShowRewardButtons() {
    // Three keys send the player to the chest room: it is the only way on.
    bool chestRoom = GM().GetLeftChestKeyNum() > 2;
    TolvikUtils::SetActive(ChestRoomBtn.Get(), chestRoom);
    ShowResultPart(gameObject(), "Continue", !chestRoom);
    // At most one multiplier is offered. With two keys, a normal level shows Continue and X2, a
    // diamond level Continue and X5; with three keys both multipliers and Continue are hidden.
    TolvikUtils::SetActive(mDoubleCoinGo.Get(), !chestRoom && !isDiamondLevel);
    TolvikUtils::SetActive(mX5CoinGo.Get(), !chestRoom && isDiamondLevel);
}

void SuccessPanel::SetNum(engine::Text* label, int value) {
    if (label) label->text = std::to_string(value);
}

void SuccessPanel::OnContinueClick() {
    if (!TolvikUtils::CanClick("Continue", kClickCooldown)) return;
    // Takes back the ShowMoreGame call of SuperOnAwake before the scene is reloaded.
    MoreGameLayer::HideMoreGame();
    GM().ShowFinishInterstitialAd();
    ResultFlow::ReloadActiveScene();
    SampleSound2D::PlayEffect("UIOut");
}

void SuccessPanel::OnDoubleCoinClick() {
    if (!TolvikUtils::CanClick("doubleCoin", kClickCooldown)) return;
    GameManager& gm = GM();
    engine::AnalyticsParams params{{"FinishDoubleLevel", gm.GetCurrentBigLevel()}};
    // The video ends later, when the panel may be gone, so the callback is bound to the panel's
    // life. With 30 coins collected, PayExtra(1, 2) flies 30 more and shows 60, the same total
    // that is passed to WatchVideo as text.
    gm.WatchVideo(engine::WhileAlive(this, [](SuccessPanel& panel) { panel.PayExtra(1, 2); }),
                  "FinishDouble", params, std::to_string(2 * gm.currentLevelCollectCoin));
}

void SuccessPanel::OnX5CoinClick() {
    if (!TolvikUtils::CanClick("x5Coin", kClickCooldown)) return;
    GameManager& gm = GM();
    engine::AnalyticsParams params{{"FinishX5Level", gm.GetCurrentBigLevel()}};
    // Diamonds come first, then coins, joined by an underscore: 3 diamonds and 40 coins give
    // "15_200".
    std::string rewardNum = std::to_string(5 * gm.currentLevelCollectDiamond) + "_" +
                            std::to_string(5 * gm.currentLevelCollectCoin);
    // Four more shares on top of the one collected make five: 40 coins fly 160 and show 200.
    gm.WatchVideo(engine::WhileAlive(this, [](SuccessPanel& panel) { panel.PayExtra(4, 5); }),
                  "FinishX5", params, rewardNum);
}

// The callers keep shownTimes one above times, because the label counts the collected share as
// well and the flight carries just the extra.
void SuccessPanel::PayExtra(int times, int shownTimes) {
    GameManager& gm = GM();
    engine::GameObject* canvas = engine::GameObject::Find(kCanvasName);
    ResultFlow::CoinFly(canvas, times * gm.currentLevelCollectCoin);
    if (isDiamondLevel) {
        ResultFlow::DiamondFly(canvas, times * gm.currentLevelCollectDiamond);
        SetNum(mDiamondNumText.Get(), shownTimes * gm.currentLevelCollectDiamond);
    }
    // A paid-out reward cannot be taken twice: both multipliers go.
    TolvikUtils::SetActive(mDoubleCoinGo.Get(), false);
    // X2 pays with times = 1, and ShowRewardButtons offers it on levels where X5 is already
    // hidden, so X5 needs hiding just after its own payout.
    if (times > 1) TolvikUtils::SetActive(mX5CoinGo.Get(), false);
    SetNum(mCoinNumText.Get(), shownTimes * gm.currentLevelCollectCoin);
    SampleSound2D::PlayEffect("Success");
}

void SuccessPanel::OnChestClick() {
    if (!TolvikUtils::CanClick("ChestClick", kClickCooldown)) return;
    MoreGameLayer::HideMoreGame();
    engine::GameObject* canvas = engine::GameObject::Find(kCanvasName);
    auto* room = PanelManager::Create<ChestRoomPanel>(ChestRoomPanel::kTemplate,
                                                      canvas ? canvas->transform() : nullptr);
    if (!room) return;  // logged by the panel factory
    // The reload waits until the chest room closes, then takes the same two steps as Continue:
    // first the interstitial, then the reload.
    room->OnChestPanelClose.AddFor(*this, [] {
        GM().ShowFinishInterstitialAd();
        ResultFlow::ReloadActiveScene();
    });
}

}  // namespace slingball
