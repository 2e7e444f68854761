/*
 * A pause layer that lists the skills and lets a pointer press change their levels while the game
 * runs. ShowPauseLayer finds or creates the layer under the canvas and pauses the game; FillList
 * adds one element for each entry of the skill table. Each element passes presses to SkillManager
 * and then reads the level back, so SkillManager stays the one place where levels are kept.
 */
#include "ui/PauseDebugLayer.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "skills/SkillManager.h"
#include "ui/EffectWidget.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<PauseDebugLayer> kPauseDebugLayer(
    "PauseDebugLayer", [](auto& t) { t.template Base<PauseLayer>(); });
const engine::ComponentRegistration<PauseDebugSkillIconElement> kPauseDebugSkillIconElement(
    "PauseDebugSkillIconElement");

const engine::RequiredAsset<engine::PrefabAsset> kNeedsLayer(PauseDebugLayer::kPath,
                                                             "PauseDebugLayer");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsElement(PauseDebugLayer::kDebugElementPath,
                                                               "PauseDebugLayer");

}  // namespace

// The layer is created on the first call and found again by name on later ones, as long as it
// still exists under the canvas.
void PauseDebugLayer::ShowPauseLayer() {
    engine::GameObject* canvas = engine::GameObject::Find(EffectWidget::kCanvasName);
    if (!canvas) return;
    engine::GameObject* go = TolvikUtils::FindObjectByName(canvas, kDebugLayerName);
    if (!go) {
        go = TolvikUtils::InstantiateTemplate(kPath, canvas->transform());
        if (!go) return;
        // The lookup above searches for this name, so without the renaming a later call could miss
        // the layer and add a second one.
        go->SetName(kDebugLayerName);
    }
    if (auto* layer = go->GetComponent<PauseDebugLayer>())
        layer->PauseGame();
    else
        engine::Log::Error(std::string("PauseDebugLayer: \"") + kPath +
                           "\" has no PauseDebugLayer on its root object");
}

void PauseDebugLayer::FillList() {
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    int index = 0;
    for (const auto& [skill, row] : skills->mSkillTypeTem) {
        // The index advances even when no element comes back, so it keeps step with the position
        // in the skill table.
        engine::GameObject* go = AddListElement(kDebugElementPath, index++);
        if (auto* element = go ? go->GetComponent<PauseDebugSkillIconElement>() : nullptr)
            element->LoadSkill(skill, gameObject());
    }
}

void PauseDebugSkillIconElement::LoadSkill(SkillType skillType, engine::GameObject* pauseLayer) {
    UseDescBox(pauseLayer);
    ShowSkill(skillType);
    // Comes last because ShowLevel reads currentSkillType and not the argument.
    ShowLevel();
}

// A left press adds one level and a right press removes the skill. Any other button changes
// nothing and only refreshes the number.
void PauseDebugSkillIconElement::OnPointerDown(engine::PointerEventData& eventData) {
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    if (eventData.button == engine::PointerButton::Left)
        skills->AddSkill(currentSkillType, 1);
    else if (eventData.button == engine::PointerButton::Right)
        skills->RemoveSkill(currentSkillType);
    ShowLevel();
}

void PauseDebugSkillIconElement::ShowLevel() {
    SkillManager* skills = SkillManager::Instance();
    int level = skills ? skills->GetSkillLevel(currentSkillType, true) : 0;
    if (engine::Text* num = numText.Get()) {
        num->text = "X" + std::to_string(level);
        // Hides just the number's own object at level 0, so the element stays in the list and can
        // be pressed to add the skill. Level 3 shows as X3.
        num->gameObject()->SetActive(level > 0);
    }
}

}  // namespace slingball
