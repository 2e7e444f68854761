/*
 * Dresses the cheer with a randomly drawn sprite when it awakes, then waits for its animation's
 * event to destroy it.
 */
#include "ui/SuccessText.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/AnimationEventCallback.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<SuccessText> kSuccessText("SuccessText", [](auto& t) {
    t.template Base<EffectWidget>();
});

}  // namespace

void SuccessText::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    image = TolvikUtils::FindComponent<engine::Image>(root, "Image");
    animationCallback = root->GetComponentInChildren<AnimationEventCallback>();
    if (engine::Image* picture = image.Get()) {
        // The prefix already ends in "0", so a draw of 3 gives "text_03". This fits one-digit
        // numbers: a 10 would give "text_010".
        std::string path = kSpritePrefix + std::to_string(TolvikUtils::RandomInt(1, kSpriteCount));
        // A missing sprite is logged by the asset store; the image then keeps its own.
        if (auto sprite = engine::Resources::Load<engine::Sprite>(path)) {
            picture->sprite = std::move(sprite);
            // Must follow the assignment, because the native size is taken from the sprite the
            // image holds at that moment.
            picture->SetNativeSize();
        }
    }
    if (AnimationEventCallback* callback = animationCallback.Get())
        callback->onAnimationEventCallback.AddFor(*this, [this] { DirectDestroy(); });
}

}  // namespace slingball
