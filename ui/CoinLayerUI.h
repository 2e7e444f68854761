#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace slingball {

// The coin bar on "TopCanvas": the coin and diamond counters that earned coins and diamonds fly
// to. The numbers on show may lag behind the wallet while a flight is under way; each landing
// counts its share in and the end of a flight shows the wallet again.
//
// Template "UI/Prefabs/CoinLayer" (object "CoinLayer"): texts "coinNum", "diamondNum", icons
// "coinIcon" (holding the landing point "targetPos") and "diamondIcon"; animator states
// "CoinLayer@Hide" and "CoinLayer@Idle".
class CoinLayerUI : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/CoinLayer";
    static constexpr const char* kCoinTemplate = "Entities/Prefabs/object/coinGot";
    static constexpr const char* kDiamondTemplate = "Entities/Prefabs/object/diamondGot";
    // At most about this many coins fly for one payout.
    static constexpr int kMaxFlyingCoins = 100;

    // The numbers on show.
    int currentCoin = 0;
    int currentDiamond = 0;

    // The bar on the child "CoinLayer" of "TopCanvas", spawned there from the template when it
    // is missing. None (logged) without "TopCanvas" or template.
    static CoinLayerUI* GetCoinUI();

    // The coins the per-coin flight counts in: k = 1 up to 100 coins, else coinNum / 100.
    static int CoinStep(int coinNum) {
        return coinNum > kMaxFlyingCoins ? coinNum / kMaxFlyingCoins : 1;
    }

    void SuperOnAwake() override;
    void SuperOnStart() override {}

    // Credits the wallet at once, then flies the coins from `startGo` to the coin icon in game
    // time; each landing counts its share in, the end shows the wallet and raises OnCoinChange.
    void CoinFly(engine::GameObject* startGo, int coinNum, bool fast = false);
    // The same for diamonds, one per unit, in unscaled time, raising OnDiamondChange.
    void DiamondFly(engine::GameObject* startGo, int diamondNum, bool fast = false);

    // Adds to the number on show (the wallet is not touched).
    void AddCoinAni(int num);
    void AddDiamondAni(int num);
    // Shows the wallet's numbers again.
    void RefreshCoinNum();
    void RefreshDiamondNum();
    // Plays "CoinLayer@Hide" / "CoinLayer@Idle".
    void Hide();
    void DirectShow();

private:
    void ShowCoin();
    void ShowDiamond();
    engine::GameObject* FlyingObject(const char* path, engine::GameObject* parent,
                                     engine::GameObject* startGo);

    engine::Ref<engine::Text> mCoinNumText, mDiamondNumText;
    engine::Ref<engine::GameObject> mCoinIconGo, mDiamondIconGo;
    engine::Ref<engine::Animator> mAnimator;
};

}  // namespace slingball
