/*
 * Shows a short message that removes itself. Show creates the panel under the canvas; SuperOnAwake
 * finds the label and arranges the removal, and the creation callback then writes the text.
 * Removal normally comes from the animation's end event, or from a timer if the template lacks the
 * event component. Both ways end in DirectDestroy.
 */
#include "ui/FlyTipPanel.h"

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"
#include "ui/AnimationEventCallback.h"
#include "ui/PanelManager.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<FlyTipPanel> kFlyTipPanel("FlyTipPanel", [](auto& t) {
    t.template Base<EffectWidget>();
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(FlyTipPanel::kTemplate,
                                                                "FlyTipPanel");

const std::string kNoText;

}  // namespace

void FlyTipPanel::SuperOnAwake() {
    engine::GameObject* fly = TolvikUtils::FindObject(gameObject(), "FlyTextUI");
    flyText = TolvikUtils::FindComponent<engine::Text>(fly, "flyText");
    animationCallback = fly ? fly->GetComponent<AnimationEventCallback>() : nullptr;
    AnimationEventCallback* callback = animationCallback.Get();
    if (!callback) {
        // Without the end event the tip would stay forever: it goes after its usual time.
        engine::Log::Error(
            "FlyTipPanel: the template has no AnimationEventCallback on "
            "\"FlyTextUI\"; the tip is removed after 2 s");
        // The timer holds a Ref rather than a bare pointer, so it finds null and does nothing if
        // the tip has gone before the 2 s are up.
        engine::Ref<FlyTipPanel> self(this);
        engine::DelayedCall(
            2,
            [self] {
                if (FlyTipPanel* panel = self.Get()) panel->DirectDestroy();
            },
            true)
            .SetTarget(gameObject());
        return;
    }
    // AddFor ties the handler to this panel, which the lambda reaches through `this`.
    callback->onAnimationEventCallback.AddFor(*this, [this] { DirectDestroy(); });
}

FlyTipPanel* FlyTipPanel::Show(const std::string& text) {
    engine::GameObject* canvas = engine::GameObject::Find(kCanvasName);
    if (!canvas) {
        engine::Log::Write("fly-in tip \"" + text + "\": no \"" + kCanvasName + "\" to show it on");
        return nullptr;
    }
    // The text is captured by reference, so the callback must run before Create returns. It must
    // also run after SuperOnAwake: until flyText is found, SetText has no label and drops the
    // message.
    return PanelManager::Create<FlyTipPanel>(kTemplate, canvas->transform(),
                                             [&text](FlyTipPanel* tip) { tip->SetText(text); });
}

void FlyTipPanel::SetText(const std::string& text) {
    if (engine::Text* label = flyText.Get()) label->text = text;
}

// Returns a reference, so the fallback has to be an object that outlives the call; kNoText at
// namespace scope is one. Copy the result if it must outlast the label.
const std::string& FlyTipPanel::Text() const {
    const engine::Text* label = flyText.Get();
    return label ? label->text : kNoText;
}

}  // namespace slingball
