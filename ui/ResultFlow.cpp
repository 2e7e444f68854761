/*
 * Collects what happens around the end of a level: reloading the scene, reporting a level that was
 * left, and paying out rewards. The functions keep no state and look up the managers on each call.
 * Payouts go through the coin bar when there is one and straight to GameManager otherwise.
 */
#include "ui/ResultFlow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameManager.h"
#include "game/LoadingScene.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "ui/CoinLayerUI.h"

namespace slingball::ResultFlow {

void ReloadActiveScene() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) {
        engine::Log::Error("ResultFlow: no active scene to reload");
        return;
    }
    // The active scene's own name is the target, so the loading screen leads back into the same
    // scene.
    LoadingScene::GotoScene(scene->name(), LoadingScene::kLoadingSceneName);
}

void ReportLevelLeft(const std::string& eventName) {
    GameManager* gm = GameManager::Instance();
    SkillManager* skills = SkillManager::Instance();
    if (!gm || !skills) return;
    // Read before UmengLevelFail, which moves the variant rotation on. The parameters below ask
    // again afterwards, so their "realLevel" can differ from the one in the fail report.
    std::string realLevel = gm->GetCurrentRealLevelWithHard();
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    app->UmengLevelFail(realLevel);
    engine::AnalyticsParams params{
        {"level", gm->GetCurrentShowLevel()},      {"realLevel", gm->GetCurrentRealLevelWithHard()},
        {"skill", skills->CurrentSkillToString()}, {"skillCount", skills->CurrentSkillCount()},
        {"count", gm->MBigLevelFinishBeforeDie()}, {"diffcultPoint", gm->currentDifficultPoint}};
    app->EngineAnalyticsCustom(eventName, params);
}

// Without a coin bar (logged by GetCoinUI) the reward still reaches the wallet.
void CoinFly(engine::GameObject* from, int coins) {
    if (CoinLayerUI* bar = CoinLayerUI::GetCoinUI())
        bar->CoinFly(from, coins);
    else
        GameManager::Instance()->AddCoin(coins, true);
}

void DiamondFly(engine::GameObject* from, int diamonds) {
    if (CoinLayerUI* bar = CoinLayerUI::GetCoinUI())
        bar->DiamondFly(from, diamonds);
    else
        GameManager::Instance()->AddDiamond(diamonds, true);
}

}  // namespace slingball::ResultFlow
