/*
 * Turns the time away into coins and either pays them at once or offers them on a panel.
 * CheckShowOfflinePanel measures the absence, creates the panel and calls Show, which stores the
 * offer that both buttons later read. Either button ends in Pay, which hides the buttons, sends
 * the coins flying and starts the panel's exit.
 */
#include "ui/OfflinePanel.h"

#include <string>

#include "core/SampleSound2D.h"
#include "core/TextFormat.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "ui/PanelManager.h"
#include "ui/ResultFlow.h"
#include "ui/ResultPanelParts.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<OfflinePanel> kOfflinePanel("OfflinePanel", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Method("OnGetClick", &OfflinePanel::OnGetClick);
    t.Method("OnWatchGetClick", &OfflinePanel::OnWatchGetClick);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(OfflinePanel::kTemplate,
                                                                "OfflinePanel");

constexpr const char* kTopCanvasName = "TopCanvas";
constexpr float kGetCooldown = 5;
constexpr float kWatchGetCooldown = 0.5f;
constexpr int kVideoTimes = 3;

void ReportGet(const engine::AnalyticsParams& params) {
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom("OfflineGet", params);
}

}  // namespace

// The time away is read before SaveDateTime moves the stored time, since the other order would
// measure an absence of about zero. Without a GameManager nothing is paid and the stored time is
// left alone.
void OfflinePanel::CheckShowOfflinePanel() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    double away = gm->GetSecondsAway();
    float minutes = static_cast<float>(away / 60);
    int coins = GameManager::OfflineCoins(minutes, gm->GetOfflineRate());
    engine::GameObject* top = engine::GameObject::Find(kTopCanvasName);
    // The comparison is strict, so exactly 300 seconds is still paid silently. The panel gets
    // whole minutes with the fraction dropped, so 605 seconds shows as 10 minutes, while the coins
    // are worked out from the unrounded value.
    if (away > SHOW_OFFLINE_PANEL_TIME && top) {
        OfflinePanel* panel = PanelManager::Create<OfflinePanel>(kTemplate, top->transform());
        if (panel) {
            panel->transform()->SetAsFirstSibling();
            panel->Show(coins, static_cast<int>(minutes));
        }
    } else if (coins > 0) {
        // Without a screen to offer them on, the coins of a long absence are paid too.
        if (away > SHOW_OFFLINE_PANEL_TIME)
            engine::Log::Write("OfflinePanel: no \"TopCanvas\"; " + std::to_string(coins) +
                               " offline coins paid without the panel");
        gm->AddCoin(coins, true);
    }
    gm->SaveDateTime();
}

// Runs inside PanelManager::Create, before Show is called. The general label pass comes first, and
// Show later overwrites the time label with the real hours and minutes. The root is switched off
// last, once the parts are looked up and the buttons wired.
void OfflinePanel::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    TolvikUtils::AutoSetLabel(root);
    mOfflineTimeText = TolvikUtils::FindComponent<engine::Text>(root, "@Offline:Time");
    mCoinNumText = TolvikUtils::FindComponent<engine::Text>(root, "coinNum");
    mAnimator = root->GetComponent<engine::Animator>();
    mWatchGetBtn = WireResultButton(
        root, "BtnWatchGet", *this, [this] { OnWatchGetClick(); }, true);
    mGetBtn = WireResultButton(
        root, "BtnNo", *this, [this] { OnGetClick(); }, true);
    root->SetActive(false);
}

// Must run before a button can be used, because the click handlers pay mOfflineCoin and it is 0
// until then. 135 minutes are passed to the label as 2 and 15. A missing label is skipped and the
// panel still opens.
void OfflinePanel::Show(int coin, int minutes) {
    mOfflineCoin = coin;
    if (engine::Text* label = mCoinNumText.Get()) label->text = std::to_string(coin);
    if (engine::Text* label = mOfflineTimeText.Get())
        label->text = StringText("@Offline:Time", {static_cast<double>(minutes / 60),
                                                   static_cast<double>(minutes % 60)});
    gameObject()->SetActive(true);
    SampleSound2D::PlayEffect("UIIn");
}

void OfflinePanel::OnGetClick() {
    if (!TolvikUtils::CanClick("Get", kGetCooldown)) return;
    Pay(mOfflineCoin);
    ReportGet({{"type", "get"}, {"coin", mOfflineCoin}});
}

void OfflinePanel::OnWatchGetClick() {
    if (!TolvikUtils::CanClick("WatchGet", kWatchGetCooldown)) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Nothing is paid here: the payout and the report wait for the video callback. The callback
    // works on the panel that WhileAlive hands it instead of capturing this, as the panel may be
    // gone when the video ends. An offer of 40 coins pays 120.
    gm->WatchVideo(
        engine::WhileAlive(this,
                           [](OfflinePanel& panel) {
                               panel.Pay(kVideoTimes * panel.mOfflineCoin);
                               ReportGet({{"type", "video"}, {"doubleCoin", panel.mOfflineCoin}});
                           }),
        "offline", {{"offlineCoin", mOfflineCoin}}, std::to_string(kVideoTimes * mOfflineCoin));
}

// Shared end of both buttons; the caller decides the amount, so the tripling is already in coins.
void OfflinePanel::Pay(int coins) {
    // The buttons go with the payout: the coins cannot be taken twice while the panel leaves.
    TolvikUtils::SetActive(mGetBtn.Get(), false);
    TolvikUtils::SetActive(mWatchGetBtn.Get(), false);
    ResultFlow::CoinFly(engine::GameObject::Find(kCanvasName), coins);
    SampleSound2D::PlayEffect("Coin");
    // The out state ends in DirectDestroy, so a panel without an animator has to be destroyed here
    // or it would stay on the screen.
    if (engine::Animator* animator = mAnimator.Get())
        animator->Play(kOutState, -1, 0);
    else
        DirectDestroy();
}

}  // namespace slingball
