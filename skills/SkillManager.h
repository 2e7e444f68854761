#pragma once

#include <climits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/EventDelegates.h"
#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "skills/SkillType.h"

namespace slingball {

class SkillTemplate;
class DropBoxObject;

// The one registry of skills: every skill's table row, the skills unlocked for good, the skills
// the current run owns and their levels, the extras granted by the worn ball skin and trail, the
// random offers and the bag of the development shortcut, and a few tuning values that skills set
// and the ball reads. A process-wide singleton (`SkillManager::Instance()`), kept across scene
// loads; the run's skills are restored on creation and saved on destruction.
//
// Creation asks GameManager::Instance() for the worn items and their change event (GameManager's
// own creation should not need the SkillManager: it would meet one half made). Main thread only;
// the events are raised inside the calls that change the state, and handlers may call back in.
class SkillManager : public Singleton<SkillManager> {
public:
    using SkillType = slingball::SkillType;

    static constexpr std::string_view PRIFEX_SKILL_KEY = "SKILL_";
    static constexpr std::string_view IS_INIT_SKILL_KEY = "IsInitSkill";
    static constexpr std::string_view SKILL_SAVE_KEY = "skill";
    static constexpr std::string_view IS_FIRST_SKILL_KEY = "IsFirstSkill";
    // Every skill is put into the bag this many times (ShockWave never).
    static constexpr int BAG_COPIES = 4;
    static constexpr int NO_NEXT_UNLOCK_LEVEL = INT_MAX;

    // ---- State, in declared order ------------------------------------------------------------
    // The skill table's rows by key, and by skill (in value order); skill by name (the 19 only).
    std::map<std::string, const SkillTemplate*, std::less<>> mSkillTemDic;
    std::map<SkillType, const SkillTemplate*> mSkillTypeTem;
    std::map<std::string, SkillType, std::less<>> mSkillStrToTypeDic;
    // The run's own levels, without item extras; an entry may hold 0 after RemoveSkill.
    std::map<SkillType, int> currentSkillDict;
    // Skills granted by the worn ball skin and trail, one entry per occurrence.
    std::vector<SkillType> currentBallSkill;
    std::vector<SkillType> currentTrailSkill;
    // Skills unlocked for good, in unlock order; only these are offered.
    std::vector<SkillType> mUnlockedSkill;
    // The shuffled bag that NextSkillBox deals from.
    std::vector<SkillType> mLeftSkillList;
    // Global time scale while the player aims.
    float CurrentTimeScaleRatio = 0.05f;
    // Raised after every change of owned or extra skills.
    ED_Void OnSkillChange;
    // Raised with true when the player starts aiming and false when the aim ends.
    ED_Void_B OnSkillTouch;
    // The current aim rotation (all zero until the first aim); its angle θ about the screen axis
    // gives the aim direction at (90 − θ) degrees.
    engine::Quaternion AimToAngle{0, 0, 0, 0};
    // Drop boxes currently in the level.
    std::vector<engine::Ref<DropBoxObject>> dropBoxObjectList;
    // Reflections and length (world units) of the aim line.
    int aimReflectTime = 2;
    int aimLineMaxLength = 5;

    // ---- Owned skills --------------------------------------------------------------------
    // Raises the skill by `skillValue` levels (capped at its maximum when already owned; a new
    // entry takes the value as it is). None is ignored. Raises OnSkillChange in every other case.
    void AddSkill(SkillType skillType, int skillValue = 1);
    // Lowers the own level by one, to 0 at the lowest (creating the entry); extras stay.
    void RemoveSkill(SkillType skillType);
    // Own level, plus one per occurrence in the ball's and trail's extras when `withExtra`;
    // capped at the skill's maximum either way.
    int GetSkillLevel(SkillType skillType, bool withExtra = true) const;
    // The row's maxLevel; 0 for a skill without a row.
    int GetMaxSkillLevel(SkillType skillType) const;
    // Owned above 0, or granted by the ball or trail.
    bool HaveSkill(SkillType skillType) const;
    // No entry at all (an entry at 0 counts as one).
    bool IsEmpty() const { return currentSkillDict.empty(); }
    // Sum of the own levels.
    int CurrentSkillCount() const;
    // 19 digits, the own level of skill 0 to 18 (0 when absent).
    std::string CurrentSkillToString() const;
    // Own levels plus one per extra occurrence (not beyond the maximum), for display.
    std::map<SkillType, int> GetCurrentRealSkillDict() const;

    // A new run: default tuning values, no skills, a full shuffled bag, the extras re-read.
    void ResetSkill();
    // Stores the run's levels under "skill" (all zeros while the current sub level is failed).
    void SaveSkill();
    // A new run, then the levels stored under "skill" added back (and taken out of the bag).
    void LoadSkill();
    // Re-reads the extras of the worn ball and trail and raises OnSkillChange.
    void SetExtraSkill();
    // The skills of a "," list of skill names, in order, duplicates kept; "" gives none.
    std::vector<SkillType> GetSkillFromProperty(std::string_view skill) const;

    // ---- Offers and the bag ----------------------------------------------------------------
    // Three skills drawn from the unlocked ones below their maximum (extras included) and not
    // in `excludeList`; fewer than three candidates repeat the first ([a, a, a], [a, b, a]);
    // none qualifying gives the empty list.
    std::vector<SkillType> GetRandomSKill(const std::vector<SkillType>& excludeList = {});
    // The next skill of the bag below its maximum (the very first one on a device is Missile);
    // None when the bag is used up.
    SkillType NextSkillBox();

    // ---- Unlocks ---------------------------------------------------------------------------
    // Unlocks the named skill for good ("SKILL_" + name = 1). A text that names no skill is
    // reported and changes nothing.
    void UnlockSkill(std::string_view skillKey);
    // Every skill whose "SKILL_" key holds 1, in value order.
    std::vector<SkillType> GetUnlockedSkill() const;
    // On a shown big level that is a multiple of 4: the locked skill with the smallest unlock
    // level not above it (lowest value on a tie); None otherwise.
    SkillType GetNextCanUnlockSkill() const;
    // The smallest unlock level, not below the shown big level, of a locked skill;
    // NO_NEXT_UNLOCK_LEVEL when there is none.
    int GetNextCanUnlockSkillLevel() const;

    // The registry as the --dump-state section "skillManager" shows it.
    nlohmann::json DumpState() const;

    // ---- Component hooks -------------------------------------------------------------------
    void Awake() override;
    // F4 (development): one level of the bag's next skill.
    void Update() override;
    void OnDestroy() override;

private:
    void Shuffle(std::vector<SkillType>& list) const;
    const SkillTemplate* Row(SkillType skillType) const;
    std::vector<SkillType> ItemExtras(std::string_view itemKey) const;
};

}  // namespace slingball
