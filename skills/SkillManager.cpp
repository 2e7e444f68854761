/*
 * Joins table rows, stored preferences and worn items into the skill levels the rest of the game
 * reads. Awake builds the lookup maps first, because unlocking, loading and parsing item lists all
 * search them. Own levels and item extras are stored apart and added up only on reading, so
 * changing an item leaves the run's levels alone. AddSkill, RemoveSkill and SetExtraSkill raise
 * OnSkillChange, which listeners use to read the new state back. Run levels are stored as one
 * digit string, unlocks as one preference per skill.
 */
#include "skills/SkillManager.h"

#include <algorithm>

#include "config/ItemSkillTemplate.h"
#include "config/SkillTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/WhileAlive.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"

namespace slingball {
namespace {

using engine::Log;
using engine::PlayerPrefs;

const engine::ComponentRegistration<SkillManager> kSkillManager("SkillManager");

constexpr std::string_view kDumpSection = "skillManager";

// Writing and reading unlocks both go through this key, for example "SKILL_Missile"; changing its
// form would orphan the unlocks already stored.
std::string UnlockKey(std::string_view skillName) {
    return std::string(SkillManager::PRIFEX_SKILL_KEY) + std::string(skillName);
}

bool Contains(const std::vector<SkillType>& list, SkillType skill) {
    return std::find(list.begin(), list.end(), skill) != list.end();
}

int Occurrences(const std::vector<SkillType>& list, SkillType skill) {
    return static_cast<int>(std::count(list.begin(), list.end(), skill));
}

nlohmann::json NameList(const std::vector<SkillType>& list) {
    // Starts as an explicit array so that an empty list is dumped as [] and not as null.
    nlohmann::json names = nlohmann::json::array();
    for (SkillType skill : list) names.push_back(std::string(SkillTypeName(skill)));
    return names;
}

}  // namespace

// ---- Creation and destruction ----------------------------------------------------------------

void SkillManager::Awake() {
    // Rows by key, then by skill in value order.
    for (const SkillTemplate* row : SkillTemplate::Dic()) mSkillTemDic.emplace(row->key, row);
    for (int i = 0; i < kSkillCount; ++i) {
        SkillType skill = SkillAt(i);
        std::string_view name = SkillTypeName(skill);
        mSkillStrToTypeDic.emplace(std::string(name), skill);
        // A skill without a row keeps its name entry but gets none in mSkillTypeTem. Its maximum
        // is then 0, which fails the "level below maximum" test of the offers and the bag.
        auto row = mSkillTemDic.find(name);
        if (row == mSkillTemDic.end()) {
            Log::Error("SkillTemplate: no row for the skill \"" + std::string(name) +
                       "\"; it can never be offered");
            continue;
        }
        mSkillTypeTem.emplace(skill, row->second);
    }

    // The skills owned from the very first start, saved together with the mark that they were
    // given: a crash can never leave the mark without the skills.
    if (PlayerPrefs::GetInt(IS_INIT_SKILL_KEY, 0) == 0) {
        auto batch = PlayerPrefs::Batch();
        PlayerPrefs::SetInt(IS_INIT_SKILL_KEY, 1);
        for (const SkillTemplate* row : SkillTemplate::Dic())
            if (row->level == 0) UnlockSkill(row->key);
    }
    // Replaces whatever UnlockSkill has just appended with the stored set in value order; later
    // unlocks go to the end.
    mUnlockedSkill = GetUnlockedSkill();
    // Must follow the map building: restoring the run also re-reads the item extras, which are
    // looked up by skill name.
    LoadSkill();

    if (GameManager* game = GameManager::Instance())
        game->OnItemChange.AddFor(*this, [this] { SetExtraSkill(); });

    engine::StateDump::AddSection(
        std::string(kDumpSection),
        engine::WhileAlive(this, [](SkillManager& manager) { return manager.DumpState(); }));
}

void SkillManager::OnDestroy() {
    SaveSkill();
    engine::StateDump::RemoveSection(std::string(kDumpSection));
    Singleton<SkillManager>::OnDestroy();
}

void SkillManager::Update() {
    // With the bag used up, NextSkillBox returns None and AddSkill ignores it.
    if (engine::Input::GetKeyDown(engine::KeyCode::F4)) AddSkill(NextSkillBox(), 1);
}

// ---- Owned skills ------------------------------------------------------------------------------

const SkillTemplate* SkillManager::Row(SkillType skillType) const {
    auto it = mSkillTypeTem.find(skillType);
    return it == mSkillTypeTem.end() ? nullptr : it->second;
}

// GetSkillLevel takes the smaller of level and maximum, so the 0 for a missing row makes such a
// skill read as level 0.
int SkillManager::GetMaxSkillLevel(SkillType skillType) const {
    const SkillTemplate* row = Row(skillType);
    return row ? row->maxLevel : 0;
}

void SkillManager::AddSkill(SkillType skillType, int skillValue) {
    if (skillType == SkillType::None) return;
    auto it = currentSkillDict.find(skillType);
    int value;
    if (it != currentSkillDict.end()) {
        // With a maximum of 3, an own level of 2 raised by 2 ends at 3. An entry left at 0 by
        // RemoveSkill also takes this capped path.
        value = std::min(it->second + skillValue, GetMaxSkillLevel(skillType));
        it->second = value;
    } else {
        // A new entry takes the value as it is; every read caps it at the maximum.
        value = skillValue;
        currentSkillDict.emplace(skillType, value);
    }
    OnSkillChange.Invoke();
    Log::Write(std::string(SkillTypeName(skillType)) + ":" + std::to_string(value));
}

void SkillManager::RemoveSkill(SkillType skillType) {
    int level = GetSkillLevel(skillType, false);
    // The starting level is the capped one, so a stored 5 with a maximum of 3 drops to 2. The
    // entry stays in the map even at 0, and IsEmpty then returns false.
    currentSkillDict[skillType] = level >= 2 ? level - 1 : 0;
    OnSkillChange.Invoke();
}

// Extras are added before the cap: own level 2, one occurrence on the ball and one on the trail
// make 4, reported as 3 when the maximum is 3.
int SkillManager::GetSkillLevel(SkillType skillType, bool withExtra) const {
    auto it = currentSkillDict.find(skillType);
    int level = it == currentSkillDict.end() ? 0 : it->second;
    if (withExtra)
        level +=
            Occurrences(currentBallSkill, skillType) + Occurrences(currentTrailSkill, skillType);
    return std::min(level, GetMaxSkillLevel(skillType));
}

// Tests the stored level and the extras directly, without applying the maximum.
bool SkillManager::HaveSkill(SkillType skillType) const {
    auto it = currentSkillDict.find(skillType);
    if (it != currentSkillDict.end() && it->second > 0) return true;
    return Contains(currentBallSkill, skillType) || Contains(currentTrailSkill, skillType);
}

int SkillManager::CurrentSkillCount() const {
    int sum = 0;
    // Adds the stored levels as they stand; neither extras nor the maximum play a part.
    for (const auto& [skill, level] : currentSkillDict) sum += level;
    return sum;
}

// A character's position identifies the skill when LoadSkill reads the text back, so absent skills
// must still write a 0. The format relies on each stored level being a single digit.
std::string SkillManager::CurrentSkillToString() const {
    std::string text;
    text.reserve(kSkillCount);
    for (int i = 0; i < kSkillCount; ++i) {
        auto it = currentSkillDict.find(SkillAt(i));
        text += std::to_string(it == currentSkillDict.end() ? 0 : it->second);
    }
    return text;
}

// Works on a copy, so the run's own levels stay untouched. With an own level of 1, a maximum of 3
// and three occurrences among the extras, the entry goes to 2, then 3, and stays there. Entries at
// 0 are kept, so callers have to skip them.
std::map<SkillType, int> SkillManager::GetCurrentRealSkillDict() const {
    std::map<SkillType, int> real = currentSkillDict;
    auto addExtra = [&](SkillType skill) {
        auto it = real.find(skill);
        if (it == real.end())
            real.emplace(skill, 1);
        else if (it->second < GetMaxSkillLevel(skill))
            it->second += 1;
    };
    for (SkillType skill : currentBallSkill) addExtra(skill);
    for (SkillType skill : currentTrailSkill) addExtra(skill);
    return real;
}

// ---- Runs, saving and extras -------------------------------------------------------------------

void SkillManager::ResetSkill() {
    aimReflectTime = 2;
    aimLineMaxLength = 5;
    CurrentTimeScaleRatio = 0.05f;

    currentSkillDict.clear();
    // Listeners called here see the emptied run but still the previous extras; SetExtraSkill below
    // raises the event again once those are current.
    OnSkillChange.Invoke();

    mLeftSkillList.clear();
    // Starting at 1 leaves the skill at position 0 out of the bag. The other 18 skills with 4
    // copies each make 72 entries.
    for (int i = 1; i < kSkillCount; ++i)
        for (int copy = 0; copy < BAG_COPIES; ++copy) mLeftSkillList.push_back(SkillAt(i));
    Shuffle(mLeftSkillList);

    SetExtraSkill();
}

void SkillManager::SaveSkill() {
    // After a failure the live levels are cleared too, not just the stored text, and no event is
    // raised for it.
    if (GameManager::mIsFail) currentSkillDict.clear();
    PlayerPrefs::SetString(SKILL_SAVE_KEY, CurrentSkillToString());
}

void SkillManager::LoadSkill() {
    // Resetting first means a missing save simply leaves a fresh run, and the bag is full before
    // restored skills are taken out of it.
    ResetSkill();
    std::string saved = PlayerPrefs::GetString(SKILL_SAVE_KEY, "");
    if (saved.empty()) return;

    bool wellFormed =
        saved.size() == static_cast<size_t>(kSkillCount) &&
        std::all_of(saved.begin(), saved.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!wellFormed)
        Log::Error("saved state \"" + std::string(SKILL_SAVE_KEY) + "\": expected " +
                   std::to_string(kSkillCount) + " digits, found \"" + saved +
                   "\"; reading the digits that are there");

    // A shorter text is read as far as it goes; characters beyond the 19 skills are ignored.
    size_t count = std::min(saved.size(), static_cast<size_t>(kSkillCount));
    for (size_t i = 0; i < count; ++i) {
        char c = saved[i];
        // Zeros and characters that are not digits add nothing, but they still use up their
        // position, so the skills after them keep their places.
        if (c < '1' || c > '9') continue;
        int level = c - '0';
        SkillType skill = SkillAt(static_cast<int>(i));
        // One copy leaves the bag per restored level: a 2 at position 1 removes two of that
        // skill's four copies. When no copy is left, the search finds nothing and the level is
        // still restored.
        for (int n = 0; n < level; ++n) {
            auto it = std::find(mLeftSkillList.begin(), mLeftSkillList.end(), skill);
            if (it != mLeftSkillList.end()) mLeftSkillList.erase(it);
        }
        AddSkill(skill, level);
    }
    OnSkillChange.Invoke();
}

// An absent row is logged, while a row with an empty skill list quietly grants nothing.
std::vector<SkillType> SkillManager::ItemExtras(std::string_view itemKey) const {
    const ItemSkillTemplate* row = ItemSkillTemplate::Tem(itemKey);
    if (!row) {
        Log::Error("ItemSkillTemplate: no row \"" + std::string(itemKey) +
                   "\" for the worn item; it grants no skills");
        return {};
    }
    return GetSkillFromProperty(row->skill);
}

void SkillManager::SetExtraSkill() {
    // Both lists are emptied up front, so without a GameManager no extras remain from earlier
    // items.
    currentBallSkill.clear();
    currentTrailSkill.clear();
    if (GameManager* game = GameManager::Instance()) {
        currentBallSkill = ItemExtras("ball" + std::to_string(game->GetCurrentBallNo()));
        currentTrailSkill = ItemExtras("trail" + std::to_string(game->GetCurrentTrailNo()));
    }
    // Raised after both lists are rebuilt, so listeners never see the new ball paired with the old
    // trail.
    OnSkillChange.Invoke();
}

// Cuts the text at each comma and looks every piece up exactly as written, spaces included. For
// "a,b" the first piece ends at index 1, the next starts at 2, and finding no further comma ends
// the loop after "b". An empty piece, as after a trailing comma, is logged and skipped.
std::vector<SkillType> SkillManager::GetSkillFromProperty(std::string_view skill) const {
    std::vector<SkillType> skills;
    if (skill.empty()) return skills;
    size_t start = 0;
    while (true) {
        size_t comma = skill.find(',', start);
        std::string_view piece = skill.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (auto it = mSkillStrToTypeDic.find(piece); it != mSkillStrToTypeDic.end())
            skills.push_back(it->second);
        else
            Log::Error("skill list \"" + std::string(skill) + "\": \"" + std::string(piece) +
                       "\" is not a skill name; skipped");
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return skills;
}

// ---- Offers and the bag ----------------------------------------------------------------------

void SkillManager::Shuffle(std::vector<SkillType>& list) const {
    TolvikUtils::Reshuffle(list);
}

std::vector<SkillType> SkillManager::GetRandomSKill(const std::vector<SkillType>& excludeList) {
    std::vector<SkillType> candidates;
    for (SkillType skill : mUnlockedSkill) {
        if (!excludeList.empty() && Contains(excludeList, skill)) continue;
        // Extras use up room as well: own level 2 plus one extra at a maximum of 3 is full and not
        // offered.
        if (GetSkillLevel(skill, true) < GetMaxSkillLevel(skill)) candidates.push_back(skill);
    }
    // Shuffling before taking the first entries gives a random choice without repeats as long as
    // three candidates exist.
    Shuffle(candidates);
    switch (candidates.size()) {
        case 0:
            return {};
        case 1:
            return {candidates[0], candidates[0], candidates[0]};
        case 2:
            return {candidates[0], candidates[1], candidates[0]};
        default:
            return {candidates[0], candidates[1], candidates[2]};
    }
}

SkillType SkillManager::NextSkillBox() {
    // Checked before the first-time flag, so an empty bag does not use up the guaranteed Missile.
    if (mLeftSkillList.empty()) return SkillType::None;
    if (PlayerPrefs::GetInt(IS_FIRST_SKILL_KEY, 1) == 1) {
        PlayerPrefs::SetInt(IS_FIRST_SKILL_KEY, 0);
        // One Missile copy leaves the bag to keep its count right; Missile is returned even if no
        // copy was found.
        auto it = std::find(mLeftSkillList.begin(), mLeftSkillList.end(), SkillType::Missile);
        if (it != mLeftSkillList.end()) mLeftSkillList.erase(it);
        return SkillType::Missile;
    }
    while (!mLeftSkillList.empty()) {
        SkillType skill = mLeftSkillList.front();
        // The entry is removed before its level is tested, so skills at their maximum are thrown
        // away and do not return until ResetSkill refills the bag.
        mLeftSkillList.erase(mLeftSkillList.begin());
        if (GetSkillLevel(skill, true) < GetMaxSkillLevel(skill)) return skill;
    }
    return SkillType::None;
}

// ---- Unlocks -----------------------------------------------------------------------------------

void SkillManager::UnlockSkill(std::string_view skillKey) {
    auto it = mSkillStrToTypeDic.find(skillKey);
    if (it == mSkillStrToTypeDic.end()) {
        Log::Error("UnlockSkill: \"" + std::string(skillKey) +
                   "\" is not a skill name; nothing unlocked");
        return;
    }
    PlayerPrefs::SetInt(UnlockKey(skillKey), 1);
    Log::Write("UnlockSkill:" + std::string(skillKey));
    // Unlocking a skill twice rewrites the same preference but must not add a second entry, since
    // a duplicate would be drawn more often by GetRandomSKill.
    if (!Contains(mUnlockedSkill, it->second)) mUnlockedSkill.push_back(it->second);
}

std::vector<SkillType> SkillManager::GetUnlockedSkill() const {
    std::vector<SkillType> unlocked;
    for (int i = 0; i < kSkillCount; ++i) {
        SkillType skill = SkillAt(i);
        if (PlayerPrefs::GetInt(UnlockKey(SkillTypeName(skill)), 0) == 1) unlocked.push_back(skill);
    }
    return unlocked;
}

SkillType SkillManager::GetNextCanUnlockSkill() const {
    GameManager* game = GameManager::Instance();
    if (!game) return SkillType::None;
    int shownBigLevel = game->GetCurrentShowBigLevel();
    if (shownBigLevel % 4 != 0) return SkillType::None;
    SkillType best = SkillType::None;
    int bestLevel = 0;
    for (const auto& [skill, row] : mSkillTypeTem) {
        if (Contains(mUnlockedSkill, skill) || row->level > shownBigLevel) continue;
        // The strict comparison keeps the first skill found on a tie, and the map runs in value
        // order. At shown level 8 with locked rows at 4 and 8, the row at 4 wins.
        if (best == SkillType::None || row->level < bestLevel) {
            best = skill;
            bestLevel = row->level;
        }
    }
    return best;
}

// Looks ahead where GetNextCanUnlockSkill looks back: at shown level 5 with locked rows at 4, 8
// and 12 the result is 8. Without a GameManager the search starts from level 1.
int SkillManager::GetNextCanUnlockSkillLevel() const {
    GameManager* game = GameManager::Instance();
    int shownBigLevel = game ? game->GetCurrentShowBigLevel() : 1;
    int next = NO_NEXT_UNLOCK_LEVEL;
    for (const auto& [skill, row] : mSkillTypeTem)
        if (!Contains(mUnlockedSkill, skill) && row->level >= shownBigLevel)
            next = std::min(next, static_cast<int>(row->level));
    return next;
}

// ---- State dump --------------------------------------------------------------------------------

nlohmann::json SkillManager::DumpState() const {
    // An explicit object, so a run without skills is dumped as {} and not as null.
    nlohmann::json owned = nlohmann::json::object();
    for (const auto& [skill, level] : currentSkillDict)
        owned[std::string(SkillTypeName(skill))] = level;
    return {
        {"currentSkillDict", owned},
        {"currentBallSkill", NameList(currentBallSkill)},
        {"currentTrailSkill", NameList(currentTrailSkill)},
        {"mUnlockedSkill", NameList(mUnlockedSkill)},
        {"mLeftSkillListSize", mLeftSkillList.size()},
        {"CurrentTimeScaleRatio", CurrentTimeScaleRatio},
        {"aimReflectTime", aimReflectTime},
        {"aimLineMaxLength", aimLineMaxLength},
        {"skillString", CurrentSkillToString()},
    };
}

}  // namespace slingball
