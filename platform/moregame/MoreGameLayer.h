#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace slingball {

// The more-games button layer of the home screen and the success panel: shown only when the
// host says so (IsNeedShowMoreGame), its button hands over to the host (MoreGameClick, at most
// every 0.5 s). Hiding plays its "Out" state, whose closing event removes the layer.
class MoreGameLayer : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "UI/MoreGameLayer/MoreGameLayer";

    engine::Ref<engine::GameObject> mMoreGameBtn;
    engine::Ref<engine::Animator> mAnimator;

    // The layer on screen, or none.
    static MoreGameLayer* Current() { return s_MoreGameLayer.Get(); }
    // Spawns the layer under "Canvas" when the host wants it and none is on screen.
    static void ShowMoreGame();
    // Plays the layer's "Out" and forgets it.
    static void HideMoreGame();

    void Awake() override;
    void OnDestroy() override;
    void OnClick();
    // The "Out" animation's last event.
    void OnOutEnd();

private:
    static inline engine::Ref<MoreGameLayer> s_MoreGameLayer;
};

}  // namespace slingball
