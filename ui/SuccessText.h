#pragma once

#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Image;
}

namespace slingball {

class AnimationEventCallback;

// The short cheer that flies over the screen when the last target of a level falls (template
// "UI/Prefabs/SuccessText", opened by the target through PanelManager::Create). Its image
// (child "Image") shows one of the five sprites "UI/Textures/Finish/Text/text_01".."05", drawn
// at random, at native size; the panel goes when its animation raises the callback event.
class SuccessText : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/SuccessText";
    static constexpr const char* kSpritePrefix = "UI/Textures/Finish/Text/text_0";
    static constexpr int kSpriteCount = 5;

    engine::Ref<AnimationEventCallback> animationCallback;
    engine::Ref<engine::Image> image;

    void SuperOnAwake() override;
    void SuperOnStart() override {}
};

}  // namespace slingball
