#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Text;
}

namespace slingball {

class AnimationEventCallback;

// A short message that flies in over the game and goes by itself. Created through
// PanelManager::Create from "UI/Prefabs/FlyTextUI" under "Canvas" with CloseType::None; the
// creator sets the message with SetText in its creation callback. The template's animation ends
// with the event "AminationEventCallback" on the child "FlyTextUI", which removes the panel.
class FlyTipPanel : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/FlyTextUI";

    // Shows `text` in a new tip under "Canvas"; none (logged) without a "Canvas".
    static FlyTipPanel* Show(const std::string& text);

    void SuperOnAwake() override;
    void SuperOnStart() override {}

    void SetText(const std::string& text);
    const std::string& Text() const;

private:
    engine::Ref<AnimationEventCallback> animationCallback;
    engine::Ref<engine::Text> flyText;
};

}  // namespace slingball
