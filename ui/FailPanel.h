#pragma once

#include <string>

#include "skills/SkillType.h"
#include "ui/EffectWidget.h"

namespace slingball {

// The panel of an accepted failure (template "UI/Prefabs/Fail_Reborn_Panel", opened under
// "Canvas" by GameManager::CheckDieType while the game is paused and failed). It says why the
// ball is down ("DeathDes": time out, water, thorns or any other death), shows the level strip,
// and offers:
// - "Reborn" (and "Skip", shown from the fourth death of the big level on): a "Reborn" video
//   refills the countdown, grants one level of the skill on show (`skillType`) and revives;
// - "Nothanks": the second page ("Fail1Panel@Idle") with the retry choice;
// - "Retry": the big level starts over from sub level 1 with its skills and difficulty lost.
// A button the template lacks is not wired.
class FailPanel : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/Fail_Reborn_Panel";
    static constexpr const char* kSecondPageState = "Fail1Panel@Idle";
    static constexpr const char* kSkillIconPrefix = "UI/Textures/SkillIcon/SkillIcon_";
    static constexpr float kClickCooldown = 0.5f;
    // Deaths in one big level after which "Skip" is offered.
    static constexpr int kDeathsBeforeSkip = 3;

    // The skill a rebirth grants (None: no skill).
    SkillType skillType = SkillType::None;

    // The string-table key of the cause of the failure, from the game state.
    static std::string DeathCauseKey();
    // The skill a rebirth offers for the failure, first match wins: water and FlyInWater below
    // its maximum, thorns and ImmuneThorn, an enemy and Shield; else the first of a fresh offer
    // draw, or None when nothing can be offered.
    static SkillType CheckSkill();

    void SuperOnAwake() override;
    void SuperOnStart() override {}

    void OnRebornClick();
    void OnRebornAddTimeClick() { OnRebornClick(); }
    void OnSkipClick() { OnRebornClick(); }
    void OnRetryClick();
    void OnNoThanksClick();

private:
    void WireButtons();
    void ShowCause();
    void ShowSkill();
    void Reborn();
};

}  // namespace slingball
