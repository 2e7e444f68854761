#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace slingball {

// Where level objects meet the coin bar: crediting a payout to the wallet and the big level's
// tally, finding the bar and its landing points, and counting each flying coin in as it lands.
// Every payout of a level object passes through here, so the coin bar (CoinLayerUI) plugs in at
// this one place. The landing is announced by method name ("AddCoinAni" / "AddDiamondAni" with
// the amount) to the components of the bar's object that register it (CoinLayerUI does); a bar
// without such a component is simply not told (the wallet holds the payout already).
class CoinLayerLink {
public:
    // The payout is stored at once (currentLevelCollectCoin and the wallet, without the
    // wallet's change event, since the bar counts the coins in as they land).
    static void CreditCoins(int coinNum);
    static void CreditDiamonds(int diamondNum);

    // The coin bar: the descendant "CoinLayer" of the scene object "TopCanvas", switched on;
    // spawned there from its template when "TopCanvas" has none. None without "TopCanvas".
    static engine::GameObject* ShowCoinLayer();
    // The bar's landing point for coins ("targetPos") and diamonds ("diamondIcon"), or none.
    static engine::GameObject* CoinGoal(engine::GameObject* coinLayer);
    static engine::GameObject* DiamondGoal(engine::GameObject* coinLayer);

    // One flying coin / diamond has landed on the bar.
    static void CoinArrived(engine::GameObject* coinLayer, int num);
    static void DiamondArrived(engine::GameObject* coinLayer, int num);
};

}  // namespace slingball
