#include "ui/ResultFlow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/GameManager.h"
#include "ui/PanelManager.h"

namespace slingball::ResultFlow {

void ReloadActiveScene() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) {
        engine::Log::Error("ResultFlow: no active scene to reload");
        return;
    }
    // The scene switch through "LoadingScene" takes this call's place once it exists.
    PanelManager::LoadScene(scene->name());
}

void CoinFly(engine::GameObject*, int coins) {
    // The coin bar's flight (which credits the wallet itself) takes this call's place once the
    // bar exists; until then the wallet is credited at once and the counters hear of it.
    GameManager::Instance()->AddCoin(coins, true);
}

void DiamondFly(engine::GameObject*, int diamonds) {
    GameManager::Instance()->AddDiamond(diamonds, true);
}

}  // namespace slingball::ResultFlow
