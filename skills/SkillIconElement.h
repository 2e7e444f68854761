#pragma once

#include <string>

#include "engine/core/Object.h"
#include "skills/SkillElementBase.h"

namespace slingball {

// A skill of the overview ("UI/Prefabs/SkillPanel/skillIconElement"): an unlocked skill shows
// its icon and name, a locked one keeps the template's locked look and the lock "unlock". The
// description box is the child "skillDesc" of the overview panel (the element's grandparent).
class SkillIconElement : public SkillElementBase {
public:
    engine::Ref<engine::GameObject> unlockGo;

    void Awake() override;
    void LoadSkill(SkillType skill);

protected:
    // The skill's description when unlocked, else the string "SkillLocked".
    std::string DescText() const override;
};

// A skill of the pause screen's list: icon, name and the level "num" ("X" + level, hidden at
// level 1 or less). The description box is the child "skillDesc" of the pause layer.
class PauseSkillIconElement : public SkillElementBase {
public:
    engine::Ref<engine::Text> numText;

    void Awake() override;
    void LoadSkill(SkillType skill, engine::GameObject* pauseLayer);
};

}  // namespace slingball
