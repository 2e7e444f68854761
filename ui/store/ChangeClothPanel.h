#pragma once

#include "core/EventDelegates.h"
#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
}

namespace slingball {

// The older wardrobe ("UI/Prefabs/ChangeClothPanel"): fourteen balls of ItemTemplate
// ("ball:1" .. "ball:14"), one LockItem each ("UI/Prefabs/BallElement" under "Content"), bought
// with coins or unlocked by watching videos. "Mask" and "Close" close it through the animator
// state "ChangeCloth@Out", whose end removes the panel.
class ChangeClothPanel : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/ChangeClothPanel";
    static constexpr const char* kElementTemplate = "UI/Prefabs/BallElement";
    static constexpr int kBallCount = 14;
    static constexpr float kCloseCooldown = 0.5f;
    static constexpr int kColumns = 4;
    static constexpr float kCellWidth = 235, kCellHeight = 265;

    // Raised by RefreshUI: every entry redraws itself.
    ED_Void OnUIRefresh;
    engine::Ref<engine::Animator> mAnimator;

    void SuperOnAwake() override;
    void SuperOnStart() override {}

    // Plays the out animation and hides the coin bar (at most once per 0.5 s); "UIOut" always.
    void Close();
    // Every entry redraws itself.
    void RefreshUI();
};

}  // namespace slingball
