/*
 * Builds the list of table keys that code looks up by name, pairing each key with its table and
 * its asker. Fixed keys are added one by one, and numbered families are generated from a range.
 * The list is put together at the first request and then shared by reference.
 */
#include "config/RequiredKeys.h"

#include <string>

namespace slingball {
namespace {

// Only the key is copied. The table and asker stay views, so callers must pass text that lasts as
// long as the list, as string literals do.
void Add(std::vector<RequiredKey>& keys, std::string_view table, std::string_view askedBy,
         std::initializer_list<std::string_view> list) {
    for (std::string_view key : list) keys.push_back({table, std::string(key), askedBy});
}

// `prefix` followed by every number from `first` to `last`.
void AddNumbered(std::vector<RequiredKey>& keys, std::string_view table, std::string_view askedBy,
                 std::string_view prefix, int first, int last) {
    for (int i = first; i <= last; ++i)
        keys.push_back({table, std::string(prefix) + std::to_string(i), askedBy});
}

// The level loops add 33 * 3 = 99 keys, "1:1" to "33:3", in the same form that Tem(big, sub)
// joins. Nothing here removes duplicates, so a key listed twice would appear twice.
std::vector<RequiredKey> Build() {
    std::vector<RequiredKey> keys;

    // GameManager: level names, upgrades, starting skins.
    for (int big = 1; big <= 33; ++big)
        for (int sub = 1; sub <= 3; ++sub)
            keys.push_back({"LevelTemplate", std::to_string(big) + ":" + std::to_string(sub),
                            "GameManager.GetRealLevel"});
    // The empty prefix leaves the bare number as the key, and both ends of the range are included:
    // "1" to "101".
    AddNumbered(keys, "LifeTimeTemplate", "GameManager.GetCurrentLifeTime / UpgradeLayer", "", 1,
                101);
    AddNumbered(keys, "SlowTimeTemplate", "GameManager.GetCurrentSlowTime / UpgradeLayer", "", 1,
                101);
    // These keys have no colon between type and number, unlike the "ball:1" form of ItemTemplate.
    Add(keys, "ItemSkillTemplate", "GameManager (starting skins)", {"ball17", "trail1"});

    // SkillManager: one row per SkillType value 0 to 18, keyed by the value's name.
    Add(keys, "SkillTemplate", "SkillManager",
        {"ShockWave", "Aimline", "Shield", "Bullet", "LifeAdd", "TimeSlow", "Missile",
         "AttackSword", "Aimlaser", "ShadowBall", "DropBox", "Laser", "Boomerang", "DieBomb",
         "AimSheld", "AttackForce", "Through", "ImmuneThorn", "FlyInWater"});

    // ChangeClothPanel: the fourteen wardrobe balls.
    AddNumbered(keys, "ItemTemplate", "ChangeClothPanel", "ball:", 1, 14);

    // DailyUI: the five days of the cycle.
    AddNumbered(keys, "DailyTemplate", "DailyUI", "", 1, 5);

    // GameManager.RewardVideoRecord: every video type and the finish interstitial.
    Add(keys, "VideoTemplate", "GameManager.RewardVideoRecord",
        {"AddChestKey", "FinishDouble", "FinishX5", "GetFreeItem", "Reborn", "WatchAddDiamond",
         "doubleDaily", "offline", "rerollSkill", "unlockSkill", "upgradeLifeTime", "upgradeSlow",
         "finishgame"});

    // SampleSound2D: every key the game plays.
    Add(keys, "SoundTemplate", "SampleSound2D",
        {"Button1", "general_click", "UIIn",   "UIOut",       "LevelIn",   "Success", "Fail",
         "Buy",     "buy",           "Coin",   "chest",       "Trans",     "Speed",   "Spike",
         "rolling", "hitgrass",      "HitBox", "HitSkillBox", "HitCannon", "Cannon",  "BGM2"});
    AddNumbered(keys, "SoundTemplate", "Target.HitAni / OpenAni", "HitTarget", 1, 4);
    AddNumbered(keys, "SoundTemplate", "BallControl, ShadowBallControl (wall hit)", "HItWall", 1,
                2);

    // Texts looked up by key.
    Add(keys, "StringTemplate", "InLevelPanel", {"BonusLevel"});
    // Spelling counts here too: "CarefulThron" must match the table's key letter for letter.
    Add(keys, "StringTemplate", "FailPanel", {"TimeOut", "CarefulWater", "CarefulThron", "Die"});
    // The colon is plain key text; Tem("Daily", "day") would join to the same key.
    Add(keys, "StringTemplate", "DailyUI", {"Daily:day"});
    AddNumbered(keys, "StringTemplate", "MapLayer", "mapname", 1, 6);
    Add(keys, "StringTemplate", "UpgradeLayer", {"@upgrade:time", "@upgrade:slow"});
    Add(keys, "StringTemplate", "StorePanel", {"@Store:Ball", "@Store:Trail", "tip:nocoin"});
    Add(keys, "StringTemplate", "OfflinePanel", {"@Offline:Time"});
    Add(keys, "StringTemplate", "settings menu, Share button", {"Share:Text1"});
    Add(keys, "StringTemplate", "SkillIconElement", {"SkillLocked"});
    Add(keys, "StringTemplate", "GameManager.WatchVideo", {"tips:noad"});
    Add(keys, "StringTemplate", "GameApplication (notifications)",
        {"notify:nextday", "notify:thirdday", "notify:fourthday"});

    // Label objects filled by TolvikUtils.AutoSetLabel: the object name is the key.
    Add(keys, "StringTemplate", "InLevelPanel labels",
        {"@Inlevel:Hintstart", "@Inlevel:HintContinue"});
    Add(keys, "StringTemplate", "FailPanel labels", {"@Fail:Addtime", "@Fail:Loseskill"});
    // Kept apart from the other two upgrade keys because a label's object name asks for this one.
    Add(keys, "StringTemplate", "UpgradeLayer labels", {"@upgrade:max"});
    Add(keys, "StringTemplate", "ChestRoom labels", {"@Chest:Hint"});

    return keys;
}

}  // namespace

// The static is initialized once, at the first call, even with several threads, and does not
// depend on the order in which other files' globals are set up.
const std::vector<RequiredKey>& RequiredKeys() {
    static const std::vector<RequiredKey> keys = Build();
    return keys;
}

}  // namespace slingball
