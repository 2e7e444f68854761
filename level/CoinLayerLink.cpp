#include "level/CoinLayerLink.h"

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "game/GameManager.h"
#include "ui/CoinLayerUI.h"

namespace slingball {

void CoinLayerLink::CreditCoins(int coinNum) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->currentLevelCollectCoin += coinNum;
    gm->AddCoin(coinNum, false);
}

void CoinLayerLink::CreditDiamonds(int diamondNum) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->currentLevelCollectDiamond += diamondNum;
    gm->AddDiamond(diamondNum, false);
}

engine::GameObject* CoinLayerLink::ShowCoinLayer() {
    engine::GameObject* layer = TolvikUtils::FindObject("TopCanvas", "CoinLayer");
    // A scene with a top canvas but no bar yet gets the real one from its template.
    if (!layer && engine::GameObject::Find("TopCanvas"))
        if (CoinLayerUI* bar = CoinLayerUI::GetCoinUI()) layer = bar->gameObject();
    TolvikUtils::SetActive(layer, true);
    return layer;
}

engine::GameObject* CoinLayerLink::CoinGoal(engine::GameObject* coinLayer) {
    return TolvikUtils::FindObject(coinLayer, "targetPos");
}

engine::GameObject* CoinLayerLink::DiamondGoal(engine::GameObject* coinLayer) {
    return TolvikUtils::FindObject(coinLayer, "diamondIcon");
}

namespace {

// SendMessage to the bar only when some component there takes the method: a bar without a
// counter (a bare layout, a test scene) is not an error.
void Announce(engine::GameObject* coinLayer, std::string_view method, int num) {
    if (!coinLayer || coinLayer->IsDestroyed()) return;
    for (const auto& c : coinLayer->components()) {
        const engine::ComponentType* type = c->Type();
        if (!c->IsDestroyed() && type && type->FindMethod(method)) {
            coinLayer->SendMessage(method, num);
            return;
        }
    }
}

}  // namespace

void CoinLayerLink::CoinArrived(engine::GameObject* coinLayer, int num) {
    Announce(coinLayer, "AddCoinAni", num);
}

void CoinLayerLink::DiamondArrived(engine::GameObject* coinLayer, int num) {
    Announce(coinLayer, "AddDiamondAni", num);
}

}  // namespace slingball
