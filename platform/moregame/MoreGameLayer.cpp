/*
 * Spawns, animates and removes a single button layer, tracked by the static s_MoreGameLayer.
 * ShowMoreGame instantiates the template and stores the reference; Awake wires the button to
 * OnClick, which passes the click to the facade. HideMoreGame drops the reference first and then
 * plays "Out", and OnOutEnd destroys the object.
 */
#include "platform/moregame/MoreGameLayer.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/GameAchievement.h"
#include "platform/QxApplication.h"
#include "ui/CustomButton.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<MoreGameLayer> kMoreGameLayer("MoreGameLayer", [](auto& t) {
    t.Field("mMoreGameBtn", &MoreGameLayer::mMoreGameBtn);
    t.Method("OnClick", &MoreGameLayer::OnClick);
    t.Method("OnOutEnd", &MoreGameLayer::OnOutEnd);
});
const engine::RequiredAsset<engine::PrefabAsset> kNeedsLayer(MoreGameLayer::kTemplate,
                                                             "MoreGameLayer");

}  // namespace

void MoreGameLayer::ShowMoreGame() {
    if (s_MoreGameLayer) return;
    QxApplication* facade = GameAchievement::Facade();
    if (!facade || !facade->IsNeedShowMoreGame()) return;
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        engine::Log::Error("MoreGameLayer: no object \"Canvas\" to show the layer under");
        return;
    }
    engine::GameObject* layer = TolvikUtils::InstantiateTemplate(kTemplate, canvas->transform());
    if (!layer) return;
    s_MoreGameLayer = layer->GetComponent<MoreGameLayer>();
}

void MoreGameLayer::HideMoreGame() {
    MoreGameLayer* layer = s_MoreGameLayer.Get();
    if (!layer) return;
    // Cleared before the animation ends, so ShowMoreGame can spawn a new layer while this one is
    // still leaving.
    s_MoreGameLayer.Reset();
    if (engine::Animator* animator = layer->mAnimator.Get())
        animator->Play("Out");
    else
        engine::Destroy(layer->gameObject());
}

void MoreGameLayer::Awake() {
    mAnimator = GetComponent<engine::Animator>();
    TolvikUtils::AutoSetLabel(gameObject());
    engine::GameObject* button = mMoreGameBtn.Get();
    if (!button) return;
    auto* feedback = button->GetComponent<CustomButton>();
    if (!feedback) feedback = button->AddComponent<CustomButton>();
    // The handler captures a Ref, not a bare this pointer, and tests it at each click before
    // calling the layer.
    feedback->onClick = [self = engine::Ref<MoreGameLayer>(this)] {
        if (self) self->OnClick();
    };
}

void MoreGameLayer::OnDestroy() {
    // A layer hidden earlier may be destroyed after a new one has taken the reference; only the
    // layer still referenced may clear it.
    if (s_MoreGameLayer.Get() == this) s_MoreGameLayer.Reset();
}

void MoreGameLayer::OnClick() {
    if (!TolvikUtils::CanClick("moregame", 0.5f)) return;
    if (QxApplication* facade = GameAchievement::Facade()) facade->MoreGameClick();
}

void MoreGameLayer::OnOutEnd() {
    engine::Destroy(gameObject());
}

}  // namespace slingball
