/*
 * Opens the store on a press and keeps a dot that tells whether a skin can be bought. Awake
 * subscribes to diamond and item changes, and Start finds the dot and schedules its first refresh.
 * RefreshDot asks GameManager anew each time, so no answer is kept that could go stale.
 */
#include "ui/store/ClothBtn.h"

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "ui/CustomButton.h"
#include "ui/PanelManager.h"
#include "ui/store/StorePanel.h"

namespace slingball {

static const engine::ComponentRegistration<ClothBtn> kClothBtn("ClothBtn", [](auto& t) {
    t.Method("OnClick", &ClothBtn::OnClick);
    t.Method("RefreshDot", &ClothBtn::RefreshDot);
});

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(ClothBtn::kTemplate,
                                                                       "ClothBtn");

void ClothBtn::Awake() {
    if (GameManager* gm = GameManager::Instance()) {
        // Both events matter: the answer depends on the diamonds held and on which skins are still
        // locked.
        gm->OnDiamondChange.AddFor(*this, [this] { RefreshDot(); });
        gm->OnItemChange.AddFor(*this, [this] { RefreshDot(); });
    }
    TolvikUtils::AddMissingComponent<CustomButton>(gameObject());
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.AddFor(*this, [this] { OnClick(); });
}

void ClothBtn::Start() {
    // A change raised before this point finds mDotGo empty, and the delayed refresh below then
    // brings the dot up to date.
    mDotGo = TolvikUtils::FindObject(gameObject(), "dot");
    // The callback holds a Ref instead of a bare pointer, so it can tell whether the button still
    // exists when the delay ends.
    engine::DelayedCall(kDotDelay, [self = engine::Ref<ClothBtn>(this)] {
        if (ClothBtn* button = self.Get()) button->RefreshDot();
    }).SetTarget(this);
}

void ClothBtn::RefreshDot() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager the dot is hidden.
    TolvikUtils::SetActive(mDotGo.Get(), gm && gm->CheckCanBuyItemByIcon());
}

void ClothBtn::OnClick() {
    // The cooldown comes first, so a quick double press does not stack two stores on the canvas.
    if (!TolvikUtils::CanClick("cloth", kClickCooldown)) return;
    engine::GameObject* canvas = engine::GameObject::Find(EffectWidget::kCanvasName);
    if (!canvas) {
        engine::Log::Error("ClothBtn: no \"Canvas\" to open the store on");
        return;
    }
    PanelManager::Create<StorePanel>(StorePanel::kTemplate, canvas->transform());
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom("setting", "type", "cloth");
}

}  // namespace slingball
