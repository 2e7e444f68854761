/*
 * Mirrors the manager's combined skill levels as a row of icons. Each refresh hides all children,
 * then reactivates or spawns one per skill above 0, so icons are reused by name instead of being
 * destroyed. A coroutine afterwards squares the icons once their laid-out width is known.
 */
#include "skills/SkillLayerUI.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillManager.h"

namespace slingball {

static const engine::ComponentRegistration<SkillLayerUI> kSkillLayerUI("SkillLayerUI");

void SkillLayerUI::Awake() {
    layoutGroup =
        engine::Ref<engine::HorizontalLayoutGroup>(GetComponent<engine::HorizontalLayoutGroup>());
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    // The subscription is tied to this component. Start does the first draw, so changes made
    // before this point are not missed.
    skills->OnSkillChange.AddFor(*this, [this] { Refresh(); });
}

void SkillLayerUI::Start() {
    Refresh();
}

void SkillLayerUI::Refresh() {
    SkillManager* skills = SkillManager::Instance();
    if (!skills || IsDestroyed()) return;
    // Hiding everything first removes the icons of skills that dropped to 0 or left the
    // dictionary.
    TolvikUtils::DisableAllChildren(gameObject());
    for (const auto& [skill, level] : skills->GetCurrentRealSkillDict()) {
        if (level == 0) continue;
        engine::GameObject* element = ElementFor(std::string(SkillTypeName(skill)));
        if (!element) continue;
        element->SetActive(true);
        engine::GameObject* num = TolvikUtils::FindObjectByNameInAllChildren(element, "num");
        SkillDisplay::SetText(SkillDisplay::FindText(element, "num"), "X" + std::to_string(level));
        TolvikUtils::SetActive(num, level != 1);
    }
    // Icons are updated even while the row is inactive; only the squaring coroutine needs an
    // active object.
    if (!gameObject()->activeInHierarchy()) return;
    // A pending pass is stopped so that several changes in a row leave a single one, which starts
    // its wait afresh.
    if (mSquare) StopCoroutine(mSquare);
    mSquare = StartCoroutine(SquareIcons());
}

engine::GameObject* SkillLayerUI::ElementFor(const std::string& skillName) {
    if (engine::GameObject* found = TolvikUtils::FindObjectByName(gameObject(), skillName))
        return found;
    engine::GameObject* element = TolvikUtils::InstantiateTemplate(kElementPath, transform());
    if (!element) return nullptr;
    element->SetName(skillName);
    // The icon is set only when the element is spawned, as the name ties it to one skill for good.
    if (auto skill = SkillTypeFromName(skillName))
        SkillDisplay::ShowIcon(element->GetComponent<engine::Image>(), *skill);
    return element;
}

engine::Coroutine SkillLayerUI::SquareIcons() {
    co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForFixedUpdate();
    auto square = [](engine::Transform* t) {
        auto* rect = dynamic_cast<engine::RectTransform*>(t);
        if (!rect || !rect->gameObject()->activeInHierarchy()) return;
        // The width is used for both sides: an icon laid out 80 wide and 100 tall becomes 80 by
        // 80.
        rect->SetSizeDelta({rect->rect().width, rect->rect().width});
    };
    for (int i = 0; i < transform()->childCount(); ++i) square(transform()->GetChild(i));
    // Clearing the handle keeps the next Refresh from stopping a coroutine that has already ended.
    mSquare = 0;
}

}  // namespace slingball
