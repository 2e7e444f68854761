// Level position, difficulty counter and variant rotation, endless list.

#include <algorithm>
#include <string>

#include "config/LevelTemplate.h"
#include "config/RealLevelTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"

namespace slingball {

namespace {

using engine::PlayerPrefs;

// Tracks where the player stands and which layout and difficulty variant come next. A big level
// has three sub levels; the big level and the number shown for it are stored in PlayerPrefs, while
// the sub level and the endless position live in members. Once the regular big levels are used up,
// the stored level stops rising and layouts come from a shuffled endless list, which is rebuilt
// when it has been played through. Separately, a stored counter picks a difficulty tier, and each
// tier hands out its variants in rotation.
constexpr std::string_view kCurrentBigLevel = "CurrentBigLevel";
constexpr std::string_view kCurrentShowBigLevel = "CurrentShowBigLevel";
constexpr std::string_view kBigLevelFinishBeforeDie = "mBigLevelFinishBeforeDie";
constexpr std::string_view kTotalPlayLevel = "TotalPlayLevel";
constexpr std::string_view kBonusLevelMark = "chestlevel";

// The variant pattern each tier rotates through.
std::vector<DifficultyType> TierPattern(DifficultyType tier) {
    using D = DifficultyType;
    // No pattern may be empty, because CurrentLevelDifficultyType reads the front entry without a
    // check. The Easy tier falls to the default case, whose single entry makes the rotation give
    // Easy each time.
    switch (tier) {
        case D::Normal:
            return {D::Easy, D::Normal, D::Easy};
        case D::Hard:
            return {D::Easy, D::Normal, D::Normal};
        case D::MoreHard:
            return {D::Hard, D::Normal, D::Hard};
        case D::Hell:
            return {D::Hard, D::Hard, D::Hard};
        default:
            return {D::Easy};
    }
}

// Upper bounds are inclusive: 3 is still Easy, 4 is Normal, 10 is MoreHard, and 13 or more is
// Hell.
DifficultyType TierOf(int counter) {
    if (counter <= 3) return DifficultyType::Easy;
    if (counter <= 6) return DifficultyType::Normal;
    if (counter <= 9) return DifficultyType::Hard;
    if (counter <= 12) return DifficultyType::MoreHard;
    return DifficultyType::Hell;
}

}  // namespace

int GameManager::GetCurrentBigLevel() const {
    return PlayerPrefs::GetInt(kCurrentBigLevel, 1);
}

int GameManager::GetCurrentShowBigLevel() const {
    return PlayerPrefs::GetInt(kCurrentShowBigLevel, 1);
}

std::string GameManager::GetRealLevel(int bigLevel, int subLevel) const {
    // A missing row is logged and gives an empty name, so callers must be ready for one.
    if (const LevelTemplate* row = LevelTemplate::Tem(bigLevel, subLevel)) return row->realLevel;
    engine::Log::Error("LevelTemplate: no row for level " + std::to_string(bigLevel) + ":" +
                       std::to_string(subLevel));
    return "";
}

std::string GameManager::GetEndlessRealLevel() const {
    // Both numbers start at 1, and the list holds three entries per big level. Endless big level 2
    // with sub level 3 gives 1 * 3 + 2 = 5, the sixth entry.
    long index = static_cast<long>(endlessBigLevel - 1) * 3 + (subLevel - 1);
    // Also covers a list that has not been filled yet: its size is 0, so any index is refused.
    if (index < 0 || index >= static_cast<long>(mEndlessLevelList.size())) {
        engine::Log::Error("endless level list: no entry " + std::to_string(index) +
                           " (the list has " + std::to_string(mEndlessLevelList.size()) + ")");
        return "";
    }
    return mEndlessLevelList[static_cast<size_t>(index)];
}

std::string GameManager::GetCurrentRealLevel() const {
    return IsEndlessMode() ? GetEndlessRealLevel() : GetRealLevel(GetCurrentBigLevel(), subLevel);
}

// Not a plain getter: it goes through CurrentLevelDifficultyType, which moves the rotation on, so
// two calls in a row can end in different numbers.
std::string GameManager::GetCurrentRealLevelWithHard() {
    return GetCurrentRealLevel() + "_" +
           std::to_string(static_cast<int>(CurrentLevelDifficultyType()));
}

std::string GameManager::GetCurrentShowLevel() const {
    return std::to_string(GetCurrentShowBigLevel()) + "_" + std::to_string(subLevel);
}

int GameManager::MBigLevelFinishBeforeDie() {
    // -1 means not loaded yet. The first call reads the stored value, and later calls answer from
    // the member.
    if (mBigLevelFinishBeforeDie == -1)
        mBigLevelFinishBeforeDie = PlayerPrefs::GetInt(kBigLevelFinishBeforeDie, 0);
    return mBigLevelFinishBeforeDie;
}

// Sets member and store together. Writing only the stored value would go unnoticed once the member
// is loaded.
void GameManager::SetMBigLevelFinishBeforeDie(int value) {
    mBigLevelFinishBeforeDie = value;
    PlayerPrefs::SetInt(kBigLevelFinishBeforeDie, value);
}

int GameManager::DifficultyNo() {
    // Only the value used for the tier is capped; the stored counter keeps its full size.
    return std::min(MBigLevelFinishBeforeDie(), MAX_DIFFICULT_POINT);
}

// Returns the front variant and moves it to the back. With the counter at 5 the tier is Normal,
// and a fresh pattern gives Easy, Normal, Easy, then starts over. The pattern is reloaded only
// when the tier changes, so an unchanged tier carries on where it was, and a tier that is entered
// again begins at its first entry.
DifficultyType GameManager::CurrentLevelDifficultyType() {
    DifficultyType tier = TierOf(DifficultyNo());
    if (tier != currentDifficultyType) {
        currentDifficultyType = tier;
        mDifficultyTypeList = TierPattern(tier);
    }
    DifficultyType next = mDifficultyTypeList.front();
    std::rotate(mDifficultyTypeList.begin(), mDifficultyTypeList.begin() + 1,
                mDifficultyTypeList.end());
    return next;
}

void GameManager::SetCurrentLevelToNext() {
    bool newBigLevel = false;
    if (subLevel == 3) {
        auto batch = PlayerPrefs::Batch();  // the level and the level shown move together
        int bigLevel = GetCurrentBigLevel();
        // The stored level climbs to MAX_LEVEL + 1 and stays there. From then on progress is
        // counted in endlessBigLevel, and finishing the last endless big level builds a new list
        // and starts again at 1.
        if (bigLevel < MAX_LEVEL + 1) {
            PlayerPrefs::SetInt(kCurrentBigLevel, bigLevel + 1);
        } else {
            endlessBigLevel += 1;
            if (endlessBigLevel > ENDLESS_BIG_LEVEL_COUNT) ResetEndlessLevel();
        }
        // The shown level rises in both cases, so the player's number keeps growing while the
        // stored level stands still.
        PlayerPrefs::SetInt(kCurrentShowBigLevel,
                            engine::SaturatingAdd(GetCurrentShowBigLevel(), 1));
        subLevel = 1;
        newBigLevel = true;
    } else {
        subLevel += 1;
    }
    mIsLevelStart = false;
    mIsLevelFail = false;
    mIsFail = false;
    mIsLevelFinish = false;
    mIsCannonBall = false;
    // Kept across the sub levels of one big level and cleared only when a new one begins.
    if (newBigLevel) mBigLevelDieTime = 0;
}

void GameManager::SetCurrentLevelToPrev() {
    if (subLevel != 1) {
        subLevel -= 1;
        return;
    }
    int bigLevel = GetCurrentBigLevel();
    // At the very first level there is nothing to go back to, and nothing changes. Otherwise big
    // level 2, sub level 1 leads to big level 1, sub level 3.
    if (bigLevel < 2) return;
    auto batch = PlayerPrefs::Batch();  // the level and the level shown move together
    if (bigLevel <= MAX_LEVEL) PlayerPrefs::SetInt(kCurrentBigLevel, bigLevel - 1);
    PlayerPrefs::SetInt(kCurrentShowBigLevel, GetCurrentShowBigLevel() - 1);
    subLevel = 3;
}

void GameManager::ResetCurrentLevel() {
    // A counter of 0 puts the next difficulty lookup in the Easy tier. The big level itself stays,
    // so the player restarts it from sub level 1.
    SetMBigLevelFinishBeforeDie(0);
    subLevel = 1;
    mIsLevelStart = false;
    mIsLevelFail = false;
    mIsFail = false;
    mIsLevelFinish = false;
    if (SkillManager* skills = SkillManager::Instance()) skills->ResetSkill();
}

void GameManager::ResetEndlessLevel() {
    std::vector<std::string> bonus, group1, group2, group3;
    for (const RealLevelTemplate* row : RealLevelTemplate::Dic()) {
        // The name is tested first, so a bonus layout never lands in a difficulty group, whatever
        // its Difficult value. Other rows with a value outside 1 to 3 are left out.
        if (row->key.find(kBonusLevelMark) != std::string::npos)
            bonus.push_back(row->key);
        else if (row->Difficult == 1)
            group1.push_back(row->key);
        else if (row->Difficult == 2)
            group2.push_back(row->key);
        else if (row->Difficult == 3)
            group3.push_back(row->key);
    }
    // The shuffled lists are used up while the endless list is built, so full copies are kept for
    // drawing from once a group has run dry.
    const std::vector<std::string> allBonus = bonus, all1 = group1, all2 = group2, all3 = group3;
    TolvikUtils::Reshuffle(bonus);
    TolvikUtils::Reshuffle(group1);
    TolvikUtils::Reshuffle(group2);
    TolvikUtils::Reshuffle(group3);

    // An empty group cannot supply entries; its slots stay empty names so the list keeps its
    // three entries per big level.
    auto report = [](const std::vector<std::string>& all, const char* what) {
        if (all.empty())
            engine::Log::Error(std::string("RealLevelTemplate: no ") + what +
                               " layouts for the endless levels");
    };
    report(all1, "difficulty 1");
    report(all2, "difficulty 2");
    report(all3, "difficulty 3");
    report(allBonus, "bonus (\"chestlevel\")");

    mEndlessLevelList.clear();
    subLevel = 1;
    endlessBigLevel = 1;
    // Each big level gets two normal layouts and then a bonus one. For i = 0 the difficulties are
    // 1 and 2, for i = 1 and 2 they are 2 and 3, and i = 3 starts the cycle again.
    for (int i = 0; i < ENDLESS_BIG_LEVEL_COUNT; ++i) {
        if (i % 3 == 0) {
            AddEndLessLevel(group1, all1);
            AddEndLessLevel(group2, all2);
        } else {
            AddEndLessLevel(group2, all2);
            AddEndLessLevel(group3, all3);
        }
        AddEndLessLevel(bonus, allBonus);
    }
}

void GameManager::AddEndLessLevel(std::vector<std::string>& randomLevelList,
                                  const std::vector<std::string>& alllevelList) {
    // Takes each layout of the group once before any repeats. After that, entries are drawn at
    // random from the full group and may repeat.
    if (!randomLevelList.empty()) {
        mEndlessLevelList.push_back(randomLevelList.front());
        randomLevelList.erase(randomLevelList.begin());
        return;
    }
    mEndlessLevelList.push_back(TolvikUtils::RandomList(alllevelList).value_or(""));
}

bool GameManager::IsCreateSkillBox() const {
    // The box belongs to the middle sub level, from shown big level 3 on, and only while the skill
    // manager still has a skill to offer.
    if (GetCurrentShowBigLevel() < 3 || subLevel != 2) return false;
    SkillManager* skills = SkillManager::Instance();
    return skills && !skills->GetRandomSKill({}).empty();
}

void GameManager::BigLevelFinishAnalytics() {
    // The new total is stored before it is reported, and it stays at the largest int rather than
    // overflowing.
    int count = engine::SaturatingAdd(PlayerPrefs::GetInt(kTotalPlayLevel, 0), 1);
    PlayerPrefs::SetInt(kTotalPlayLevel, count);
    Report("DayPlayedLevel", {{"levelCount", count}});
}

}  // namespace slingball
