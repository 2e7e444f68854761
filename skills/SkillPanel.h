#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace slingball {

// The overview of every skill, locked or unlocked ("UI/Prefabs/SkillPanel/SkillPanel" under
// "Canvas"): "progress" filled to the share of unlocked skills, "progressText" "u/19", and one
// "UI/Prefabs/SkillPanel/skillIconElement" per skill in value order under "Panel". "Close"
// plays "SkillPanel@Out", whose end destroys the panel.
class SkillPanel : public EffectWidget {
public:
    static constexpr const char* kPath = "UI/Prefabs/SkillPanel/SkillPanel";
    static constexpr const char* kElementPath = "UI/Prefabs/SkillPanel/skillIconElement";
    static constexpr const char* kOutState = "SkillPanel@Out";
    static constexpr float kCloseCooldown = 2.0f;
    // The list's grid: columns, pitches and the first row's height in the list's rectangle.
    static constexpr int kColumns = 5;
    static constexpr float kColumnPitch = 180;
    static constexpr float kRowPitch = 210;
    static constexpr float kFirstRowY = 340;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::GameObject> mCloseBtn;
    engine::Ref<engine::Image> mProgressImage;
    engine::Ref<engine::Text> mProgressText;
    engine::Ref<engine::GameObject> skillPanelParent;

    void SuperOnAwake() override;
    // Fills the progress and the list; sends "OpenSkillPanel".
    void SuperOnStart() override;
    void Close();

    // Places a list element at `index` of the skill grid (kColumns wide, row by row from
    // kFirstRowY); the pause screens lay out their lists the same way.
    static void PlaceInGrid(engine::GameObject* element, int index);
};

// The home overlay's skill button: a press (not within 0.5 s of the last) opens the overview.
class SkillBtn : public engine::Component {
public:
    static constexpr float kCooldown = 0.5f;

    engine::Ref<engine::GameObject> btn;

    void Awake() override;
    // Opens the overview under "Canvas".
    static void OpenSkillPanel();
};

}  // namespace slingball
