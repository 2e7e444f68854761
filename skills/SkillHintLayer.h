#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "skills/SkillType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace slingball {

// The short hint that shows a skill just taken: the child "SkillHintLayer" of "Canvas", with
// the text "skillDescText" and the image "icon". It hides itself by its own animation.
class SkillHintLayer : public engine::Component {
public:
    static constexpr const char* kObjectName = "SkillHintLayer";

    engine::Ref<engine::Text> skillDescText;
    engine::Ref<engine::Image> skillImage;
    bool isInit = false;

    // Shows the hint of `skill` on the "SkillHintLayer" under "Canvas"; nothing without one.
    static void ShowSkillHint(SkillType skill);

    // Icon at native size, the description, and the object shown (its animation restarts).
    void Show(SkillType skill);

private:
    void Init();
};

}  // namespace slingball
