#pragma once

#include <vector>

#include "core/EventDelegates.h"
#include "engine/core/Object.h"
#include "skills/SkillType.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace slingball {

class AnimationEventCallback;

// The choice of one skill out of three cards after a sub level in which a skill box was hit
// ("UI/Prefabs/SkillSelect/SkillSelectPanel" under "Canvas"). Card i is the button "Skill"+i
// with its image "img" and text "name"; the panel's text "skillDescText"+i describes it. The
// button "Get" re-rolls the cards for a rewarded video.
//
// Every animation event of the panel redraws the cards, excluding those on show; a redraw that
// finds nothing else keeps the cards. Choosing raises the skill one level, shows its hint,
// plays "SkillSelectPanel@Out" (whose end destroys the panel) and raises OnCloseCallback.
class SkillSelectPanel : public EffectWidget {
public:
    static constexpr const char* kPath = "UI/Prefabs/SkillSelect/SkillSelectPanel";
    static constexpr const char* kReRollState = "SkillSelectPanel@ReRolling";
    static constexpr const char* kOutState = "SkillSelectPanel@Out";
    static constexpr const char* kRerollVideo = "rerollSkill";
    static constexpr float kChooseCooldown = 0.5f;
    static constexpr int kCardCount = 3;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<AnimationEventCallback> animationEventCallback;
    engine::Ref<engine::GameObject> mReGetBtn;
    // Raised once, when a card is chosen.
    ED_Void OnCloseCallback;
    // The cards on show (empty before the first draw).
    std::vector<SkillType> skillTypeList;

    void SuperOnAwake() override;
    void SuperOnStart() override {}

    // A new offer excluding the cards on show, drawn onto the cards; an empty offer keeps them.
    void Draw();
    // Asks for the re-roll video; on reward the re-roll animation redraws the cards.
    void ReRoll();
    // Takes card `index` (0..2). Once per panel, and not within 0.5 s of the last choice.
    void Choose(int index);

    bool IsClosing() const { return mClosing; }
    // The card (0..2) a player after targets takes: the first skill whose own objects down
    // targets (missiles, bullets, beams, waves, ...), in that order of strength; otherwise card 0.
    int StrongestCard() const;

private:
    void ShowCards();
    // "Get" only while a re-roll can find another skill.
    void UpdateReRollButton();
    void Close();

    bool mClosing = false;
};

}  // namespace slingball
