#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace slingball {

// The floating "+N" over the place a payout came from. Sits on the template "Effect/AddCoinHint"
// (descendants "num", a text label, and the icons "coin" and "diamond"); the hint's own
// animation ends with DestroySelf.
class AddCoinHit : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Effect/AddCoinHint";

    engine::Ref<engine::Text> mNumText;

    // A hint for `coin` coins / `diamond` diamonds over `targetGo`, spawned under the scene
    // object "Game" (the scene root without one). None when the template is missing or there
    // is no target.
    static AddCoinHit* ShowAddCoin(engine::GameObject* targetGo, int coin);
    static AddCoinHit* ShowAddDiamond(engine::GameObject* targetGo, int diamond);

    // "+" and the amount, with the matching icon shown and the other hidden.
    void ShowWithCoin(int coin);
    void ShowWithDiamond(int n);
    void DestroySelf();

    void Awake() override;

private:
    static AddCoinHit* Spawn(engine::GameObject* targetGo);
    void Show(int n, bool diamond);
};

}  // namespace slingball
