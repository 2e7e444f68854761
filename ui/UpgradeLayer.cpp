/*
 * Sells two upgrades, countdown time and slow motion, through one shared set of methods. Each
 * upgrade is a record of its button parts plus a pointer to its kind, and the template argument
 * names the table its rows come from. A click runs Buy, which pays with coins or starts a video;
 * both ways end in Bought, which raises the stored level and redraws. Refresh takes everything it
 * shows from the game manager and the tables, so it can be called at any time after Awake.
 */
#include "ui/UpgradeLayer.h"

#include <string>

#include "config/LifeTimeTemplate.h"
#include "config/SlowTimeTemplate.h"
#include "config/StringTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TextFormat.h"
#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "ui/CustomButton.h"
#include "ui/EffectWidget.h"
#include "ui/FlyTipPanel.h"
#include "ui/PanelManager.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<UpgradeLayer> kUpgradeLayer("UpgradeLayer", [](auto& t) {
    t.Method("Refresh", &UpgradeLayer::Refresh);
    t.Method("OnSlowBtnClick", &UpgradeLayer::OnSlowBtnClick);
    t.Method("OnTimeBtnClick", &UpgradeLayer::OnTimeBtnClick);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(UpgradeLayer::kTemplate,
                                                                "UpgradeLayer");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsParticle(UpgradeLayer::kParticle,
                                                                "UpgradeLayer");

constexpr const char* kTimeTitle = "@upgrade:time";
constexpr const char* kSlowTitle = "@upgrade:slow";
constexpr const char* kNoCoinTip = "tip:nocoin";

void ShowNoCoinTip() {
    engine::GameObject* canvas = engine::GameObject::Find(EffectWidget::kCanvasName);
    if (!canvas) return;
    std::string text = StringText(kNoCoinTip);
    // The text is captured by reference, so the setup callback has to run before this function
    // returns.
    PanelManager::Create<FlyTipPanel>(FlyTipPanel::kTemplate, canvas->transform(),
                                      [&text](FlyTipPanel* tip) { tip->SetText(text); });
}

}  // namespace

// The member pointers let Buy, BoughtByVideo and Bought read and raise either level without
// knowing which upgrade they serve. Both pointers in a record must belong to the same property.
const UpgradeLayer::UpgradeKind UpgradeLayer::kSlowKind{"upgradeSlow", "slowUpgrade",
                                                        &GameManager::GetCurrentSlowPropertyLevel,
                                                        &GameManager::UpgradeSlowPropertyLevel};
const UpgradeLayer::UpgradeKind UpgradeLayer::kTimeKind{
    "upgradeLifeTime", "timeUpgrade", &GameManager::GetCurrentLifeTimePropertyLevel,
    &GameManager::UpgradeLifeTimePropertyLevel};

void UpgradeLayer::Awake() {
    // The kinds must be set before the buttons are wired, as Buy follows this pointer without a
    // test.
    mSlow.kind = &kSlowKind;
    mTime.kind = &kTimeKind;
    FindUpgrade(mSlow, "Slow", kSlowTitle);
    FindUpgrade(mTime, "Time", kTimeTitle);
    if (engine::Button* button = mSlow.button.Get())
        button->onClick.AddFor(*this, [this] { OnSlowBtnClick(); });
    if (engine::Button* button = mTime.button.Get())
        button->onClick.AddFor(*this, [this] { OnTimeBtnClick(); });
    mTimeBars.Find(TolvikUtils::FindObject(gameObject(), "UpGradeTimeLayer"));
    // The choice between price and video depends on the wallet, so a change of coins has to redraw
    // both buttons.
    if (GameManager* gm = GameManager::Instance())
        gm->OnCoinChange.AddFor(*this, [this] { Refresh(); });
}

// A missing button object leaves its references empty, and Draw skips the texts and the button it
// cannot find. The price text is searched below coinLayer, so that layer has to be looked up
// before it.
void UpgradeLayer::FindUpgrade(Upgrade& upgrade, const char* name, const char* titleKey) {
    engine::GameObject* go = TolvikUtils::FindObject(gameObject(), name);
    upgrade.button = go ? go->GetComponent<engine::Button>() : nullptr;
    TolvikUtils::AddMissingComponent<CustomButton>(go);
    upgrade.coinLayer = TolvikUtils::FindObject(go, "coinLayer");
    upgrade.videoLayer = TolvikUtils::FindObject(go, "videoLayer");
    upgrade.maxMarker = TolvikUtils::FindObject(go, "@upgrade:max");
    upgrade.title = TolvikUtils::FindComponent<engine::Text>(go, titleKey);
    upgrade.price = TolvikUtils::FindComponent<engine::Text>(upgrade.coinLayer.Get(), "num");
    TolvikUtils::AutoSetLabel(go);
}

void UpgradeLayer::Start() {
    Refresh();
}

void UpgradeLayer::Refresh() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    currentLifeTimeLevel = gm->GetCurrentLifeTimePropertyLevel();
    currentSlowTimeLevel = gm->GetCurrentSlowPropertyLevel();
    // The bars show the seconds of the level held now, not of the one for sale. The slow upgrade
    // has no bars, so its returned seconds are dropped.
    SetTimeText(Draw<LifeTimeTemplate>(mTime, kTimeTitle, currentLifeTimeLevel));
    Draw<SlowTimeTemplate>(mSlow, kSlowTitle, currentSlowTimeLevel);
}

// Relies on Refresh having checked that the game manager exists. The title describes the current
// row, while price, layers and marker depend on the next one.
template <class Table>
float UpgradeLayer::Draw(Upgrade& upgrade, const char* titleKey, int level) {
    const Table* row = Table::Tem(level);
    // A level without a row counts as 0 seconds, which also empties the bars when the time upgrade
    // is drawn.
    float seconds = row ? row->property : 0.f;
    if (engine::Text* title = upgrade.title.Get())
        title->text = StringText(titleKey, {static_cast<double>(level), seconds});
    // At level 100 the row of 101 is still looked up; at 101 no lookup is made and next stays
    // null.
    const Table* next = level < kMaxLevel ? Table::Tem(level + 1) : nullptr;
    // At the top (or past the table's last row) the button only shows the maximum marker.
    TolvikUtils::SetActive(upgrade.maxMarker.Get(), !next);
    if (engine::Button* button = upgrade.button.Get()) button->interactable = next != nullptr;
    // Having exactly the price is enough: for a row costing 200, a wallet of 200 shows the coin
    // layer and 199 the video layer. With no next row both layers are hidden.
    bool canPay = next && GameManager::Instance()->GetCurrentCoin() >= next->coin;
    TolvikUtils::SetActive(upgrade.coinLayer.Get(), next && canPay);
    TolvikUtils::SetActive(upgrade.videoLayer.Get(), next && !canPay);
    if (engine::Text* price = upgrade.price.Get(); price && next)
        price->text = std::to_string(next->coin);
    return seconds;
}

void UpgradeLayer::SetTimeText(float leftTime) {
    mTimeBars.Draw(leftTime);
}

void UpgradeLayer::OnSlowBtnClick() {
    Buy<SlowTimeTemplate>(mSlow);
}

void UpgradeLayer::OnTimeBtnClick() {
    Buy<LifeTimeTemplate>(mTime);
}

template <class Table>
void UpgradeLayer::Buy(Upgrade& upgrade) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // This is the level being bought, one above the stored one. A stored 101 gives 102, which is
    // past kMaxLevel, so the click ends without effect.
    int level = (gm->*upgrade.kind->level)() + 1;
    const Table* row = level <= kMaxLevel ? Table::Tem(level) : nullptr;
    if (!row) return;
    engine::GameObject* coinLayer = upgrade.coinLayer.Get();
    // The layer on display decides how the player pays, not a new look at the wallet, so a click
    // does what the button showed.
    if (!coinLayer || !coinLayer->activeSelf()) {
        bool isTime = &upgrade == &mTime;
        // The callback carries the target level and which upgrade it was, and finds the record
        // again through the living layer when the video ends.
        gm->WatchVideo(
            engine::WhileAlive(
                this, [isTime, level](UpgradeLayer& self) { self.BoughtByVideo(isTime, level); }),
            upgrade.kind->videoType);
        return;
    }
    // The level is raised only after UseCoin reports success; a refusal leads to the tip below.
    if (gm->UseCoin(row->coin)) {
        SampleSound2D::PlayEffect("Buy");
        Bought(upgrade, level, "coin");
        return;
    }
    ShowNoCoinTip();
}

void UpgradeLayer::BoughtByVideo(bool isTime, int level) {
    Upgrade& upgrade = isTime ? mTime : mSlow;
    // A video that ends after another purchase of this level buys nothing more.
    if ((GameManager::Instance()->*upgrade.kind->level)() + 1 == level)
        Bought(upgrade, level, "video");
}

// Shared end of both ways to pay. The level is raised before Refresh, which reads it back to draw
// the new title and next price; the report carries the level reached and "coin" or "video".
void UpgradeLayer::Bought(Upgrade& upgrade, int level, const char* type) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    (gm->*upgrade.kind->upgrade)();
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom(upgrade.kind->report, {{"level", level}, {"type", type}});
    Refresh();
    if (engine::Button* button = upgrade.button.Get()) {
        // The effect is created under this layer and then moved onto the pressed button, so
        // without a button none is created.
        engine::GameObject* effect = TolvikUtils::InstantiateTemplate(kParticle, transform());
        if (effect) effect->transform()->SetPosition(button->transform()->position());
    }
}

}  // namespace slingball
