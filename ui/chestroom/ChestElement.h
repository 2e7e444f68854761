#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace slingball {

class ChestRoomPanel;
class CoinLayerUI;

// One box of the chest room (a "ChestElement" below ChestRoomPanel). A tap spends a stored key
// and opens the box with the panel's next reward: diamonds fly from the box ("CoinLayer" with
// its "num"), or a skin is won ("Ball" / "Trail" picture and "name"), unlocked and worn. Without
// a key the box shakes ("ChestElement@Cant") and nothing changes; an open box ignores taps.
class ChestElement : public engine::Component {
public:
    static constexpr const char* kSkinEffect = "Effect/clothParticle";
    // Diamond rewards pay their amount plus 0..kExtraDiamonds at random.
    static constexpr int kExtraDiamonds = 9;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::Text> mNameText;
    engine::Ref<engine::GameObject> mCoinLayer;
    engine::Ref<engine::GameObject> mElementBtn;
    engine::Ref<ChestRoomPanel> chestRoomPanel;
    engine::Ref<CoinLayerUI> coinUI;
    bool isOpen = false;

    // Finds its parts and the panel above it, and takes its button's clicks.
    void Awake() override;

    void OnElementClick();
    // Shows and pays `rewardKey` (a skin key or "coin_" + amount).
    void Open(const std::string& rewardKey);

private:
    void OpenDiamonds(const std::string& rewardKey);
    void OpenSkin(const std::string& rewardKey);
    void DisableButton();
};

}  // namespace slingball
