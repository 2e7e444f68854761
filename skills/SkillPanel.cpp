/*
 * Builds the skill overview panel and the button that opens it. The button's handler goes through
 * a static function to PanelManager::Create, so it holds nothing of the panel. The panel looks up
 * its children and wires its close button on awake; on start it reads the unlocked skills, sets
 * the progress and creates one list element per skill. Start relies on the references taken on
 * awake. Closing plays the out state if there is one and destroys the panel directly if not.
 */
#include "skills/SkillPanel.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/GameApplication.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillIconElement.h"
#include "skills/SkillManager.h"
#include "ui/CustomButton.h"
#include "ui/PanelManager.h"

namespace slingball {

static const engine::ComponentRegistration<SkillPanel> kSkillPanel("SkillPanel", [](auto& t) {
    t.template Base<EffectWidget>();
});
static const engine::ComponentRegistration<SkillBtn> kSkillBtn("SkillBtn");

void SkillPanel::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    TolvikUtils::AutoSetLabel(root);
    mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    mCloseBtn = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(root, "Close"));
    if (engine::GameObject* close = mCloseBtn.Get()) {
        TolvikUtils::AddMissingComponent<CustomButton>(close)->onClick = [this] { Close(); };
    }
    mProgressImage = engine::Ref<engine::Image>(SkillDisplay::FindImage(root, "progress"));
    mProgressText = engine::Ref<engine::Text>(SkillDisplay::FindText(root, "progressText"));
    skillPanelParent = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(root, "Panel"));
}

void SkillPanel::SuperOnStart() {
    SkillManager* skills = SkillManager::Instance();
    // Without a manager the panel still opens and shows 0/19.
    int unlocked = skills ? static_cast<int>(skills->GetUnlockedSkill().size()) : 0;
    // The cast makes this a float division; in integers the bar would stay at 0 until every skill
    // is unlocked. 5 of 19 fills about 0.26.
    if (engine::Image* progress = mProgressImage.Get())
        progress->SetFillAmount(static_cast<float>(unlocked) / kSkillCount);
    SkillDisplay::SetText(mProgressText.Get(),
                          std::to_string(unlocked) + "/" + std::to_string(kSkillCount));
    if (engine::GameObject* list = skillPanelParent.Get()) {
        for (int i = 0; i < kSkillCount; ++i) {
            engine::GameObject* go =
                TolvikUtils::InstantiateTemplate(kElementPath, list->transform());
            SkillIconElement* element = go ? go->GetComponent<SkillIconElement>() : nullptr;
            // A skill without a usable element is skipped. The cell is computed from i, so the
            // skills after it keep their places.
            if (!element) continue;
            PlaceInGrid(go, i);
            element->LoadSkill(SkillAt(i));
        }
    }
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom("OpenSkillPanel");
}

void SkillPanel::PlaceInGrid(engine::GameObject* element, int index) {
    auto* rect = dynamic_cast<engine::RectTransform*>(element->transform());
    if (!rect) return;
    int column = index % kColumns;
    int row = index / kColumns;
    // The columns are centred on x = 0: (5 - 1) / 2 is 2, so column 0 lies at -360 and column 4 at
    // 360. Index 7 is column 2 of row 1, which gives (0, 130).
    rect->SetAnchoredPosition({(column - (kColumns - 1) / 2.0f) * kColumnPitch,
                               kFirstRowY - static_cast<float>(row) * kRowPitch});
}

void SkillPanel::Close() {
    // A second press within the cooldown is dropped, so it cannot start the out animation again
    // from its beginning.
    if (!TolvikUtils::CanClick("Close", kCloseCooldown)) return;
    engine::Animator* animator = mAnimator.Get();
    // The end of the out state is what destroys the panel. If the state cannot play, nothing else
    // would remove it, hence the direct way.
    if (animator && animator->HasState(kOutState))
        animator->Play(kOutState, -1, 0);
    else
        DirectDestroy();
}

void SkillBtn::Awake() {
    btn = engine::Ref<engine::GameObject>(gameObject());
    TolvikUtils::AddMissingComponent<CustomButton>(gameObject())->onClick = [] {
        if (TolvikUtils::CanClick("SkillBtn", kCooldown)) OpenSkillPanel();
    };
}

void SkillBtn::OpenSkillPanel() {
    engine::GameObject* canvas = engine::GameObject::Find(EffectWidget::kCanvasName);
    if (!canvas) return;
    PanelManager::Create<SkillPanel>(
        SkillPanel::kPath, canvas->transform(), [](SkillPanel*) {}, PanelManager::CloseType::None,
        0.9f, engine::Ease::InOutSine);
}

}  // namespace slingball
