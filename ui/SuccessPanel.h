#pragma once

#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace slingball {

class AnimationEventCallback;

// The panel at the end of a big level (template "UI/Prefabs/SuccessPanel", opened under
// "Canvas" by the game scene before the level advances): the level strip, the big level's
// coins ("coinNum") and diamonds ("diamondNum", on diamond levels), the chest keys held
// ("KeyLayer/key1".."key3" with their "gold"), and the ways on:
// - "Continue": the finish interstitial, then the scene reloads into the next big level;
// - "X2" (not on diamond levels): a "FinishDouble" video pays the coins (and diamonds) once more;
// - "X5" (diamond levels): a "FinishX5" video pays them four times more;
// - "ChestRoom" (three keys held; the only way on then): the chest room opens; when it closes,
//   the finish interstitial, then the scene reloads into the next big level.
// Every button is guarded by its own 0.5 s cooldown; a reward comes only with a watched video.
class SuccessPanel : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/SuccessPanel";
    static constexpr float kClickCooldown = 0.5f;

    engine::Ref<engine::GameObject> iconGo;
    engine::Ref<engine::GameObject> diamondGo;
    engine::Ref<engine::Text> mCoinNumText;
    engine::Ref<engine::Text> mDiamondNumText;
    engine::Ref<engine::GameObject> mCoinUiGo;
    engine::Ref<engine::GameObject> mDoubleCoinGo;
    engine::Ref<engine::GameObject> mX5CoinGo;
    engine::Ref<engine::GameObject> mKeyLayer;
    engine::Ref<AnimationEventCallback> mAnimationEventCallback;
    engine::Ref<engine::GameObject> ChestRoomBtn;
    bool isDiamondLevel = false;

    void SuperOnAwake() override;
    // Hides the coin bar's panel ("Canvas/CoinLayer") while this one is up.
    void SuperOnStart() override;

    void OnContinueClick();
    void OnDoubleCoinClick();
    void OnX5CoinClick();
    void OnChestClick();

private:
    void FindParts();
    void WireButtons();
    void ShowRewardButtons();
    void ShowKeys();
    // Pays the big level's coins and diamonds `times` more and shows the total of `shownTimes`.
    void PayExtra(int times, int shownTimes);
    void SetNum(engine::Text* label, int value);
};

}  // namespace slingball
