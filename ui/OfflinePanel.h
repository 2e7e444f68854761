#pragma once

#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace slingball {

// The offline income: coins for the time the game was closed or in the background, at 2 coins a
// minute × the skin rate (GameManager::GetOfflineRate), for up to 99 hours, a fifth of the rate
// after the first 8 hours. An absence of 5 minutes or less is paid at once; a longer one opens
// this panel (template "UI/Prefabs/Offline/OfflinePanel", first child of "TopCanvas", under the
// coin bar), where "BtnNo" takes the coins and "BtnWatchGet" triples them with a video. A panel
// left without taking the coins forfeits them. Its texts: "@Offline:Time" (hours and minutes
// away), "coinNum"; animator states "OfflinePanel@In" and "OfflinePanel@Out" (which ends with
// DirectDestroy).
class OfflinePanel : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/Offline/OfflinePanel";
    static constexpr int MAX_OFFLINE_TIME = 356400;
    static constexpr int SHOW_OFFLINE_PANEL_TIME = 300;
    static constexpr int ONE_MINUTE_COIN = 2;
    static constexpr const char* kOutState = "OfflinePanel@Out";

    // The coins on offer.
    int mOfflineCoin = 0;

    // Measures the time since "BackGroundTime" and pays it: silently up to 5 minutes, else with
    // the panel. A time away that is negative (the clock was set back) pays nothing. The next
    // measurement starts now (the stored time never moves backwards).
    static void CheckShowOfflinePanel();

    // Fills the labels, wires the buttons and hides the panel until Show.
    void SuperOnAwake() override;
    void SuperOnStart() override {}

    // Offers `coin` coins for `minutes` minutes away and shows the panel.
    void Show(int coin, int minutes);

    // "BtnNo": the coins fly in (at most once per 5 s on the key "Get", shared with other "Get"s).
    void OnGetClick();
    // "BtnWatchGet": an "offline" video pays three times the coins.
    void OnWatchGetClick();

private:
    void Pay(int coins);

    engine::Ref<engine::Text> mOfflineTimeText, mCoinNumText;
    engine::Ref<engine::GameObject> mWatchGetBtn, mGetBtn;
    engine::Ref<engine::Animator> mAnimator;
};

}  // namespace slingball
