/*
 * Fills the skill entries of two lists, the overview and the pause screen, on top of the shared
 * press-to-explain base. In both, loading first binds the description box and then shows the
 * skill. The overview entry also asks the manager whether the skill is unlocked, and that answer
 * decides both its look and its description.
 */
#include "skills/SkillIconElement.h"

#include <algorithm>
#include <string>

#include "config/StringTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillManager.h"

namespace slingball {

static const engine::ComponentRegistration<SkillIconElement> kSkillIconElement("SkillIconElement");
static const engine::ComponentRegistration<PauseSkillIconElement> kPauseSkillIconElement(
    "PauseSkillIconElement");

namespace {

// Without a manager every skill counts as locked.
bool IsUnlocked(SkillType skill) {
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return false;
    const auto& unlocked = skills->mUnlockedSkill;
    return std::find(unlocked.begin(), unlocked.end(), skill) != unlocked.end();
}

}  // namespace

void SkillIconElement::Awake() {
    SkillElementBase::Awake();
    unlockGo = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(gameObject(), "unlock"));
}

void SkillIconElement::LoadSkill(SkillType skill) {
    // Looked up here rather than on creation: the element is placed under the panel's list
    // after its copy was made.
    engine::Transform* parent = transform()->parent();
    engine::Transform* panel = parent ? parent->parent() : nullptr;
    UseDescBox(panel ? panel->gameObject() : nullptr);
    isUnlock = IsUnlocked(skill);
    // A locked skill is remembered, but ShowSkill is not called, so the element keeps its template
    // icon and name. The null row marks that no table data is loaded.
    if (!isUnlock) {
        currentSkillType = skill;
        skillTem = nullptr;
        return;
    }
    ShowSkill(skill);
    TolvikUtils::SetActive(unlockGo.Get(), false);
}

std::string SkillIconElement::DescText() const {
    if (isUnlock) return SkillElementBase::DescText();
    const StringTemplate* locked = StringTemplate::Tem("SkillLocked");
    return locked ? locked->text : std::string();
}

void PauseSkillIconElement::Awake() {
    SkillElementBase::Awake();
    numText = engine::Ref<engine::Text>(SkillDisplay::FindText(gameObject(), "num"));
    isUnlock = true;
}

void PauseSkillIconElement::LoadSkill(SkillType skill, engine::GameObject* pauseLayer) {
    UseDescBox(pauseLayer);
    ShowSkill(skill);
    SkillManager* skills = SkillManager::Instance();
    // Item extras count here: an own level of 1 plus one extra gives 2 and shows "X2" if the
    // maximum allows it. A result of 1 or 0 hides the number.
    int level = skills ? skills->GetSkillLevel(skill, true) : 0;
    if (engine::Text* num = numText.Get()) {
        num->text = "X" + std::to_string(level);
        num->gameObject()->SetActive(level > 1);
    }
}

}  // namespace slingball
