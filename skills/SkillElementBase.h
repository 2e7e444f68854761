#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "skills/SkillType.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace slingball {

class SkillTemplate;

// A skill's icon in a list that, while pressed, explains the skill in a shared description box
// ("skillDesc" with its text "skillDescText" and animator) 1.5 world units above the icon; the
// release plays "skillDesc@Hide". Both the overview's and the pause screen's elements are one.
class SkillElementBase : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
public:
    static constexpr const char* kDescHideState = "skillDesc@Hide";
    static constexpr float kDescHeight = 1.5f;

    engine::Ref<engine::Image> skillImage;
    engine::Ref<engine::Text> skillName;
    SkillType currentSkillType = SkillType::None;
    const SkillTemplate* skillTem = nullptr;
    engine::Ref<engine::GameObject> skillDescGo;
    engine::Ref<engine::Text> skillDescText;
    engine::Ref<engine::Animator> skillDescAnimator;
    bool isUnlock = false;

    // Adds the press feedback, takes the own image and the text "name".
    void Awake() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    // The description box is the child "skillDesc" of `owner`.
    void UseDescBox(engine::GameObject* owner);
    // Remembers the skill and its row, shows its icon and name.
    void ShowSkill(SkillType skill);
    // What the box says while the element is pressed.
    virtual std::string DescText() const;
};

}  // namespace slingball
