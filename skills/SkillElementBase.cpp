/*
 * Shows one skill by icon and name, and its description in a box while the element is pressed.
 * Awake finds the element's own parts, while the box comes from UseDescBox, which must have run
 * before a press can show anything. ShowSkill sets the skill whose text a later press reads
 * through DescText.
 */
#include "skills/SkillElementBase.h"

#include <string>

#include "config/SkillTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "skills/SkillDisplay.h"
#include "ui/CustomButton.h"

namespace slingball {

void SkillElementBase::Awake() {
    TolvikUtils::AddMissingComponent<CustomButton>(gameObject());
    skillImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    skillName = engine::Ref<engine::Text>(SkillDisplay::FindText(gameObject(), "name"));
}

void SkillElementBase::UseDescBox(engine::GameObject* owner) {
    engine::GameObject* box = TolvikUtils::FindObject(owner, "skillDesc");
    skillDescGo = engine::Ref<engine::GameObject>(box);
    skillDescText = engine::Ref<engine::Text>(SkillDisplay::FindText(box, "skillDescText"));
    // The box is optional; without it the animator reference stays empty and a release does
    // nothing.
    skillDescAnimator =
        engine::Ref<engine::Animator>(box ? box->GetComponent<engine::Animator>() : nullptr);
}

void SkillElementBase::ShowSkill(SkillType skill) {
    currentSkillType = skill;
    skillTem = SkillTemplate::Tem(std::string(SkillTypeName(skill)));
    SkillDisplay::ShowIcon(skillImage.Get(), skill);
    SkillDisplay::SetText(skillName.Get(), SkillDisplay::Name(skill));
}

std::string SkillElementBase::DescText() const {
    return SkillDisplay::Desc(currentSkillType);
}

void SkillElementBase::OnPointerDown(engine::PointerEventData&) {
    engine::GameObject* box = skillDescGo.Get();
    if (!box) return;
    SkillDisplay::SetText(skillDescText.Get(), DescText());
    // Hidden and shown again, so that its show animation starts over.
    box->SetActive(false);
    box->SetActive(true);
    // Placed on every press, so the box follows an element that has moved since the last one.
    box->transform()->SetPosition(transform()->position() + engine::Vector3(0, kDescHeight, 0));
}

void SkillElementBase::OnPointerUp(engine::PointerEventData&) {
    engine::Animator* animator = skillDescAnimator.Get();
    // The hide state is played only while the box is visible; one that was already hidden is left
    // alone.
    if (animator && skillDescGo && skillDescGo->activeInHierarchy())
        animator->Play(kDescHideState, -1, 0);
}

}  // namespace slingball
