/*
 * Fills and runs the panel shown after a failure. SuperOnAwake wires the buttons, then derives the
 * cause text and the offered skill from the flags GameManager holds about the death. The skill is
 * chosen once and kept in skillType, so the player is granted the one that was shown. The reborn
 * and skip buttons all lead through OnRebornClick to a video and then to Reborn, while retry
 * resets the level and reloads the scene. GameManager and SkillManager must exist, because both
 * are dereferenced without a check.
 */
#include "ui/FailPanel.h"

#include <string>

#include "config/SkillTemplate.h"
#include "config/StringTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "ui/ResultFlow.h"
#include "ui/ResultPanelParts.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<FailPanel> kFailPanel("FailPanel", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Method("OnRebornClick", &FailPanel::OnRebornClick);
    t.Method("OnRebornAddTimeClick", &FailPanel::OnRebornAddTimeClick);
    t.Method("OnSkipClick", &FailPanel::OnSkipClick);
    t.Method("OnRetryClick", &FailPanel::OnRetryClick);
    t.Method("OnNoThanksClick", &FailPanel::OnNoThanksClick);
});

GameManager& GM() {
    return *GameManager::Instance();
}

SkillManager& Skills() {
    return *SkillManager::Instance();
}

// Strictly below: a skill already at its maximum is not offered, as one more level could not be
// added.
bool BelowMax(SkillType skill) {
    return Skills().GetSkillLevel(skill, true) < Skills().GetMaxSkillLevel(skill);
}

}  // namespace

// The order decides when several causes hold: a ball that falls in water with no time left reports
// "TimeOut". An enemy kill has no key of its own and falls to "Die".
std::string FailPanel::DeathCauseKey() {
    const GameManager& gm = GM();
    if (gm.mCurrentLeftTime <= 0) return "TimeOut";
    if (gm.isDropWater) return "CarefulWater";
    if (gm.isThornKill) return "CarefulThron";
    return "Die";
}

SkillType FailPanel::CheckSkill() {
    const GameManager& gm = GM();
    // The counter skills are offered whether or not the player has unlocked them.
    if (gm.isDropWater && BelowMax(SkillType::FlyInWater)) return SkillType::FlyInWater;
    // A maxed counter skill falls through to the next test. With isDropWater set and FlyInWater at
    // its maximum, the thorn and enemy flags are tried, then the random offer.
    if (gm.isThornKill && BelowMax(SkillType::ImmuneThorn)) return SkillType::ImmuneThorn;
    if (gm.isEnemyKill && BelowMax(SkillType::Shield)) return SkillType::Shield;
    std::vector<SkillType> offer = Skills().GetRandomSKill();
    return offer.empty() ? SkillType::None : offer.front();
}

void FailPanel::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    WireButtons();
    ShowCause();
    ShowResultLevelInfo(root);
    ShowSkill();
    TolvikUtils::AutoSetLabel(root);
    ShowResultPart(root, "@Fail:Loseskill", !Skills().currentSkillDict.empty());
}

void FailPanel::WireButtons() {
    engine::GameObject* root = gameObject();
    // Whether the template has the add-time label is looked up once, and the click handler keeps
    // the answer. Both branches currently end in OnRebornClick.
    bool addTime = TolvikUtils::FindObject(root, "@Fail:Addtime") != nullptr;
    WireResultButton(
        root, "Reborn", *this,
        [this, addTime] { addTime ? OnRebornAddTimeClick() : OnRebornClick(); }, false);
    WireResultButton(
        root, "Retry", *this, [this] { OnRetryClick(); }, false);
    WireResultButton(
        root, "Nothanks", *this, [this] { OnNoThanksClick(); }, false);
    engine::GameObject* skip = WireResultButton(
        root, "Skip", *this, [this] { OnSkipClick(); }, false);
    // The comparison is strict: 3 deaths keep the button hidden, 4 show it.
    TolvikUtils::SetActive(skip, GM().mBigLevelDieTime > kDeathsBeforeSkip);
}

void FailPanel::ShowCause() {
    const StringTemplate* row = StringTemplate::Tem(DeathCauseKey());
    // If the string table has no row, the key itself is shown, so the text is not left blank.
    SetResultText(gameObject(), "DeathDes", row ? row->text : DeathCauseKey());
}

void FailPanel::ShowSkill() {
    skillType = CheckSkill();
    engine::GameObject* root = gameObject();
    auto* icon = TolvikUtils::FindComponent<engine::Image>(root, "skill");
    // With nothing to offer, the icon and the name are cleared, and Reborn later skips the grant
    // because skillType stays None.
    if (skillType == SkillType::None) {
        if (icon) TolvikUtils::SetActive(icon->gameObject(), false);
        SetResultText(root, "skillname", "");
        return;
    }
    std::string name(SkillTypeName(skillType));
    if (icon) {
        // Without its picture (logged by the asset store) the icon stays hidden, not blank.
        auto sprite = engine::Resources::Load<engine::Sprite>(kSkillIconPrefix + name);
        TolvikUtils::SetActive(icon->gameObject(), sprite != nullptr);
        if (sprite) {
            icon->sprite = std::move(sprite);
            icon->SetNativeSize();
        }
    }
    auto row = Skills().mSkillTypeTem.find(skillType);
    // Both the row and its name entry may be absent; the name from SkillTypeName then takes their
    // place.
    bool named = row != Skills().mSkillTypeTem.end() && row->second->name;
    SetResultText(root, "skillname", named ? row->second->name->text : name);
}

void FailPanel::OnRebornClick() {
    // A second request while a video runs is refused by the video flow itself.
    GameManager& gm = GM();
    engine::AnalyticsParams params{{"rebornDiffcultPoint", gm.currentDifficultPoint},
                                   {"rebornSkillCount", Skills().CurrentSkillCount()}};
    // The reward is bound to the panel: if it has been destroyed by the time the video ends,
    // Reborn does not run. The analytics values are taken now, before the rebirth adds a skill
    // level.
    gm.WatchVideo(engine::WhileAlive(this, [](FailPanel& panel) { panel.Reborn(); }), "Reborn",
                  params, "");
}

// The countdown is refilled and the skill added before LevelReborn, so anything that reads them
// during the revival sees the new values. The panel fades out last and is destroyed when the fade
// ends.
void FailPanel::Reborn() {
    GameManager& gm = GM();
    gm.mCurrentLeftTime = gm.GetCurrentLifeTime();
    if (skillType != SkillType::None) Skills().AddSkill(skillType, 1);
    gm.LevelReborn();
    // The ball takes the game up again at the player's next touch.
    gm.mIsPause = true;
    FadeOutAndDestroy({}, 0.3f, engine::Ease::Linear);
}

void FailPanel::OnRetryClick() {
    if (!TolvikUtils::CanClick("retry", kClickCooldown)) return;
    // The report goes out before ResetCurrentLevel, while the state of the failed level is still
    // in place. The reload comes last, so the fresh scene starts from the reset state.
    ResultFlow::ReportLevelLeft("levelfail");
    GM().ResetCurrentLevel();
    ResultFlow::ReloadActiveScene();
}

void FailPanel::OnNoThanksClick() {
    if (!TolvikUtils::CanClick("OnNoThanksClick", kClickCooldown)) return;
    if (auto* animator = gameObject()->GetComponent<engine::Animator>())
        animator->Play(kSecondPageState);
}

}  // namespace slingball
