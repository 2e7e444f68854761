/*
 * Lays out one five-day cycle of rewards and pays today's at most once. Start reads the play day
 * and its claimed flag, spawns a tile for each position and keeps today's row only while it is
 * unclaimed. Both reward buttons end in Claim, the double one by way of a video, and Claim checks
 * the flag again before it marks, pays and closes. The close button goes straight to PlayOut.
 */
#include "ui/DailyUI.h"

#include <string>

#include "config/DailyTemplate.h"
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

const engine::ComponentRegistration<DailyUI> kDailyUI("DailyUI", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Method("OnGetClick", &DailyUI::OnGetClick);
    t.Method("OnDoubleGetClick", &DailyUI::OnDoubleGetClick);
    t.Method("OnClosedClick", &DailyUI::OnClosedClick);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(DailyUI::kTemplate, "DailyUI");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsSkiped(DailyUI::kSkipedTile, "DailyUI");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsNow(DailyUI::kNowTile, "DailyUI");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsFuture(DailyUI::kFutureTile, "DailyUI");

constexpr float kClickCooldown = 0.5f;
constexpr int kVideoTimes = 2;

}  // namespace

DailyUI* DailyUI::ShowDailyUI() {
    engine::GameObject* canvas = engine::GameObject::Find(kCanvasName);
    if (!canvas) {
        engine::Log::Error("DailyUI: no \"Canvas\" to open the daily reward on");
        return nullptr;
    }
    DailyUI* panel = PanelManager::Create<DailyUI>(kTemplate, canvas->transform());
    if (panel) panel->gameObject()->SetName("DailyUI");
    return panel;
}

void DailyUI::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    TolvikUtils::AutoSetLabel(root);
    daylayerGo = TolvikUtils::FindObject(root, "daylayer");
    mAnimator = root->GetComponent<engine::Animator>();
    mGetBtn = WireResultButton(
        root, "get", *this, [this] { OnGetClick(); }, true);
    mDoubleGetBtn = WireResultButton(
        root, "getX2", *this, [this] { OnDoubleGetClick(); }, true);
    mCloseBtn = WireResultButton(
        root, "geted", *this, [this] { OnClosedClick(); }, true);
    SampleSound2D::PlayEffect("UIIn");
}

void DailyUI::SuperOnStart() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager no tiles appear and todayLaunchTem stays null, so the reward buttons
    // do nothing.
    if (!gm) return;
    realDay = gm->GetPlayDay();
    bool claimed = gm->IsDailyRewardClaimed(realDay);
    int today = CyclePosition(realDay);
    for (int i = 1; i <= CIRCLE_DAY; ++i) {
        const DailyTemplate* row = DailyTemplate::Tem(i);
        // If the missing row is today's, todayLaunchTem stays null and neither reward button can
        // claim.
        if (!row) {
            engine::Log::Error("DailyTemplate: no row for day " + std::to_string(i) +
                               " of the cycle; its tile is left out");
            continue;
        }
        // Play day 7 is position 2. Unclaimed, tile 1 shows as taken, 2 as today's and 3 to 5 as
        // future; once claimed, 1 and 2 both show as taken.
        if (i < today || (i == today && claimed)) {
            SpawnTile(kSkipedTile, i, row);
        } else if (i == today) {
            // Set only while today's reward is waiting; the click handlers use it as their
            // permission to pay.
            todayLaunchTem = row;
            SpawnTile(kNowTile, i, row);
        } else {
            SpawnTile(kFutureTile, i, row);
        }
    }
    ShowButtons(claimed);
}

void DailyUI::SpawnTile(const char* path, int position, const DailyTemplate* row) {
    engine::GameObject* parent = daylayerGo.Get();
    // Without "daylayer" the tile goes directly under the panel.
    engine::GameObject* tile =
        TolvikUtils::InstantiateTemplate(path, parent ? parent->transform() : transform());
    if (!tile) return;
    SetResultText(tile, "day", StringText("Daily:day", {static_cast<double>(position)}));
    SetResultText(tile, "num", std::to_string(row->diamond));
    // The panel's own labels were set on waking, before this tile existed, so the tile needs its
    // own call.
    TolvikUtils::AutoSetLabel(tile);
    // Compares addresses, not text, so the caller must pass the constant kNowTile itself.
    if (path == kNowTile) dayNowGo = tile;
}

// The two reward buttons and the close button exclude each other: either the reward can be taken
// or the panel can be closed.
void DailyUI::ShowButtons(bool claimed) {
    TolvikUtils::SetActive(mGetBtn.Get(), !claimed);
    TolvikUtils::SetActive(mDoubleGetBtn.Get(), !claimed);
    TolvikUtils::SetActive(mCloseBtn.Get(), claimed);
}

void DailyUI::OnGetClick() {
    if (!TolvikUtils::CanClick("Get", kClickCooldown) || !todayLaunchTem) return;
    Claim(todayLaunchTem->diamond, mGetBtn.Get(), false);
}

void DailyUI::OnDoubleGetClick() {
    if (!todayLaunchTem) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Worked out at the click and captured by value, so the video pays this amount: a row with 10
    // diamonds gives 20.
    int diamonds = kVideoTimes * todayLaunchTem->diamond;
    gm->WatchVideo(engine::WhileAlive(this,
                                      [diamonds](DailyUI& panel) {
                                          // The reward may have been taken with "get" while the
                                          // video was running; Claim then finds the flag set and
                                          // pays nothing. The canvas is looked up only now, as the
                                          // point the diamonds start from.
                                          panel.Claim(diamonds,
                                                      engine::GameObject::Find(kCanvasName), true);
                                      }),
                   "doubleDaily", {{"doubleDay", realDay}}, std::to_string(diamonds));
}

void DailyUI::OnClosedClick() {
    PlayOut();
}

void DailyUI::Claim(int diamonds, engine::GameObject* from, bool isDouble) {
    GameManager* gm = GameManager::Instance();
    // One claim a play day, however the buttons are pressed while the panel leaves.
    if (!gm || gm->IsDailyRewardClaimed(realDay)) return;
    // Marked before anything is paid, so a second call for the same day stops at the check above.
    gm->SetDailyRewardClaimed(realDay);
    // Leaves only the close button showing while the closing animation plays.
    ShowButtons(true);
    ResultFlow::DiamondFly(from, diamonds);
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom("DailyGet", {{"day", realDay}, {"isDouble", isDouble}});
    SampleSound2D::PlayEffect("Success");
    PlayOut();
}

// The closing animation ends by destroying the panel; without an animator nothing would do that,
// so the panel is destroyed at once.
void DailyUI::PlayOut() {
    if (engine::Animator* animator = mAnimator.Get())
        animator->Play(kOutState, -1, 0);
    else
        DirectDestroy();
}

}  // namespace slingball
