#pragma once

#include "core/EventDelegates.h"
#include "engine/core/Object.h"
#include "engine/services/Analytics.h"
#include "skills/SkillType.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace slingball {

class AnimationEventCallback;

// The skill chest after the last sub level of every fourth big level
// ("UI/Prefabs/SkillChest/SkillChestPanel" under "Canvas"): the skill that the chest unlocks now
// ("SkillImage", "SkillDes"), unlocked for good for a rewarded video ("Get" or the chest "Box"),
// then used at once ("USE", brought forward by "ChestPanel@Open"), or left locked ("Discard").
//
// The out animations ("ChestPanel@Out", "ChestPanel@OpenOut") raise the panel's animation event
// at their end: OnEventClose is raised and the panel is destroyed.
class SkillChestPanel : public EffectWidget {
public:
    static constexpr const char* kPath = "UI/Prefabs/SkillChest/SkillChestPanel";
    static constexpr const char* kOutState = "ChestPanel@Out";
    static constexpr const char* kOpenState = "ChestPanel@Open";
    static constexpr const char* kOpenOutState = "ChestPanel@OpenOut";
    static constexpr const char* kUnlockVideo = "unlockSkill";
    static constexpr float kCooldown = 0.5f;
    static constexpr float kUseCooldown = 2.0f;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<AnimationEventCallback> animationEvenCallback;
    SkillType skillType = SkillType::None;
    engine::Ref<engine::GameObject> mDiscardBtn;
    engine::Ref<engine::GameObject> mGetBtn;
    engine::Ref<engine::GameObject> mUseBtn;
    engine::Ref<engine::GameObject> mBoxBtn;
    engine::Ref<engine::Image> skillImage;
    engine::Ref<engine::Text> skillDescText;
    // Raised once, when the panel closes.
    ED_Void OnEventClose;

    void SuperOnAwake() override;
    void SuperOnStart() override {}

    // Leaves the skill locked and plays the out animation.
    void Discard();
    // Asks for the unlock video; on reward the skill is unlocked for good and the chest opens.
    void Get();
    // Raises the unlocked skill one level, shows its hint, plays the open-out animation.
    void Use();

    bool IsUnlocked() const { return mUnlocked; }

private:
    void Unlock();
    void OnAnimationEvent();
    void PlayState(const char* state);
    void SetButtonEnabled(engine::GameObject* button, bool enabled);
    engine::AnalyticsParams SkillParams() const;

    bool mUnlocked = false;
    bool mClosing = false;
    bool mClosed = false;
};

}  // namespace slingball
