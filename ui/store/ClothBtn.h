#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The store button of the home overlay ("UI/Prefabs/Store/ClothBtn", placed as "cloth"): a press
// opens the store under "Canvas"; its red "dot" shows while a locked normal or legend skin can
// be paid for with the diamonds held.
class ClothBtn : public engine::Component {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/Store/ClothBtn";
    static constexpr float kDotDelay = 0.1f;
    static constexpr float kClickCooldown = 0.5f;

    void Awake() override;
    void Start() override;

    // The dot shows exactly when GameManager::CheckCanBuyItemByIcon holds.
    void RefreshDot();
    // Opens the store (at most once per 0.5 s) and reports "setting" with "type" "cloth".
    void OnClick();

private:
    engine::Ref<engine::GameObject> mDotGo;
};

}  // namespace slingball
