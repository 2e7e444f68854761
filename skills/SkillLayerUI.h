#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {
class HorizontalLayoutGroup;
}

namespace slingball {

// The row of icons in the HUD showing the skills the ball carries (own levels plus item
// extras): one child per skill, named after it, spawned from "UI/Prefabs/skillIconElement" on
// first need; its text "num" says "X" + level, hidden at level 1. A skill at 0 shows nothing.
// Redrawn when first active and at every skill change.
class SkillLayerUI : public engine::Component {
public:
    static constexpr const char* kElementPath = "UI/Prefabs/skillIconElement";

    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;

    void Awake() override;
    void Start() override;

    // Shows one icon per carried skill, in the registry's order.
    void Refresh();

private:
    engine::GameObject* ElementFor(const std::string& skillName);
    // Once the layout has placed the icons: every active icon is made as tall as it is wide.
    engine::Coroutine SquareIcons();

    engine::CoroutineHandle mSquare = 0;
};

}  // namespace slingball
