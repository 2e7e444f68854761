// Coins, diamonds, chosen skins, lock states, chest keys, upgrade levels and the day count. Nothing
// is cached: every read asks the store and every change is written at once.

#include <algorithm>
#include <string>

#include "config/ChestItemTemplate.h"
#include "config/FieldParse.h"
#include "config/ItemSkillTemplate.h"
#include "config/ItemTemplate.h"
#include "config/SlowTimeTemplate.h"
#include "core/DateUtils.h"
#include "engine/core/Log.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"

namespace slingball {

namespace {

using engine::PlayerPrefs;

constexpr std::string_view kChestItemNo = "lastShowChestItemNo";
constexpr std::string_view kLifeTimeLevel = "CurrentLifeTimePropertyLevel";
constexpr std::string_view kSlowLevel = "CurrentSlowPropertyLevel";
constexpr std::string_view kTotalPlayDay = "TotalPlayDay";
constexpr std::string_view kTotalPlayLevel = "TotalPlayLevel";
// CheckCanBuyItemByIcon compares the diamond balance with these two prices, 120 for a Normal row
// and 480 for a Legend one.
constexpr int kNormalItemPrice = 120;
constexpr int kLegendItemPrice = 480;

// Prefix plus item key gives an item its own entry in the store. A changed prefix would leave the
// saved states behind, and the items would read as the default again.
std::string ItemSkillLockKey(std::string_view itemKey) {
    return std::string(GameManager::ITEM_LOCK_TYPE_KEY) + std::string(itemKey);
}

std::string ItemLockKey(std::string_view itemKey) {
    return std::string(GameManager::LOCK_STATE_KEY) + std::string(itemKey);
}

// Reads, adds and writes back; a key with no entry counts as 0, so adding 1 to it stores 1. The
// sum goes through SaturatingAdd so that a huge total does not wrap round to a negative one.
void AddToInt(std::string_view key, int amount) {
    PlayerPrefs::SetInt(key, engine::SaturatingAdd(PlayerPrefs::GetInt(key, 0), amount));
}

}  // namespace

// ---- Coins and diamonds ---------------------------------------------------------------------

int GameManager::GetCurrentCoin() const {
    return PlayerPrefs::GetInt(STR_COIN, 0);
}

// The new total is stored before the event goes out, so a listener that reads GetCurrentCoin sees
// it. With haveAni false, or an amount of 0, the total is written without telling listeners.
void GameManager::AddCoin(int addCoinNum, bool haveAni) {
    AddToInt(STR_COIN, addCoinNum);
    if (addCoinNum != 0 && haveAni) OnCoinChange.Invoke();
}

// Pays in full or not at all: holding 100, a price of 100 succeeds and leaves 0, while 101 returns
// false and changes nothing. A price of 0 succeeds without raising the event.
bool GameManager::UseCoin(int useCoinNum) {
    int held = GetCurrentCoin();
    if (held < useCoinNum) return false;
    PlayerPrefs::SetInt(STR_COIN, held - useCoinNum);
    if (useCoinNum != 0) OnCoinChange.Invoke();
    return true;
}

int GameManager::GetCurrentDiamond() const {
    return PlayerPrefs::GetInt(STR_DIAMOND, 0);
}

void GameManager::AddDiamond(int addDiamondNum, bool haveAni) {
    AddToInt(STR_DIAMOND, addDiamondNum);
    if (addDiamondNum != 0 && haveAni) OnDiamondChange.Invoke();
}

// Follows UseCoin on the diamond entry, so the caller must check the result before handing over
// what was bought.
bool GameManager::UseDiamond(int useDiamondNum) {
    int held = GetCurrentDiamond();
    if (held < useDiamondNum) return false;
    PlayerPrefs::SetInt(STR_DIAMOND, held - useDiamondNum);
    if (useDiamondNum != 0) OnDiamondChange.Invoke();
    return true;
}

// ---- Chosen skins ---------------------------------------------------------------------------

int GameManager::GetCurrentBallNo() const {
    // Number 17 is returned until SetCurrentBallNo has stored a choice; the read itself writes
    // nothing.
    return PlayerPrefs::GetInt(BALL_SKIN_NO, 17);
}

void GameManager::SetCurrentBallNo(int ballNo) {
    // Stored before OnItemChange goes out, so listeners read back the new number. The lock state
    // is not looked at here, so that check belongs to the caller.
    PlayerPrefs::SetInt(BALL_SKIN_NO, ballNo);
    Report("chooseball", {{"ballNo", ballNo}});
    OnItemChange.Invoke();
}

int GameManager::GetCurrentTrailNo() const {
    return PlayerPrefs::GetInt(TRAIL_SKIN_NO, 1);
}

void GameManager::SetCurrentTrailNo(int trailNo) {
    PlayerPrefs::SetInt(TRAIL_SKIN_NO, trailNo);
    Report("choosetrail", {{"trailNo", trailNo}});
    // Balls and trails share this event and it carries no argument, so a listener has to read the
    // numbers to learn which one changed.
    OnItemChange.Invoke();
}

int GameManager::GetCurrentItemNo(ItemType itemType) const {
    // Any type other than Ball is treated as a trail, here and in SetCurrentItemNo, so a further
    // item type needs its own branch in both.
    return itemType == ItemType::Ball ? GetCurrentBallNo() : GetCurrentTrailNo();
}

void GameManager::SetCurrentItemNo(ItemType itemType, int itemNo) {
    if (itemType == ItemType::Ball)
        SetCurrentBallNo(itemNo);
    else
        SetCurrentTrailNo(itemNo);
}

// ---- Lock states ----------------------------------------------------------------------------

ItemLockType GameManager::GetItemSkillLockState(std::string_view itemKey) const {
    // States are saved as plain numbers and 2 stands in for a missing entry, so renumbering
    // ItemLockType would change the meaning of states already saved.
    return static_cast<ItemLockType>(PlayerPrefs::GetInt(ItemSkillLockKey(itemKey), 2));
}

bool GameManager::IsItemSkillUnlock(std::string_view itemKey) const {
    return GetItemSkillLockState(itemKey) == ItemLockType::Unlock;
}

void GameManager::UnlockItemSkill(std::string_view itemKey) {
    // An item that is already unlocked stops here, which keeps the counts below from rising twice
    // for one item.
    if (IsItemSkillUnlock(itemKey)) return;
    const ItemSkillTemplate* row = ItemSkillTemplate::Tem(itemKey);
    // The row supplies the item type and lock type needed for the counts and the report, so
    // without it nothing is written.
    if (!row) {
        engine::Log::Error("ItemSkillTemplate: no row for item key \"" + std::string(itemKey) +
                           "\"; the item stays locked");
        return;
    }
    // The unlock and the counts it adds to are saved together.
    auto batch = PlayerPrefs::Batch();
    // One item can raise two counts: a ball whose row has the Chest lock type adds 1 to the chest
    // count and 1 to the ball count. Another item type leaves both the ball and trail counts
    // alone.
    if (row->LockType == static_cast<int>(ItemLockType::Chest)) AddToInt(CHEST_UNLOCK_COUNT, 1);
    if (row->itemType == "ball")
        AddToInt(BALL_UNLOCK_COUNT, 1);
    else if (row->itemType == "trail")
        AddToInt(TRAIL_UNLOCK_COUNT, 1);
    PlayerPrefs::SetInt(ItemSkillLockKey(itemKey), static_cast<int>(ItemLockType::Unlock));
    // The name comes from the row, which tells how the item was locked; the stored state has just
    // become Unlock and no longer shows it.
    std::string lockName = ToString(static_cast<ItemLockType>(row->LockType));
    Report("unlockItem", {{"key", std::string(itemKey)},
                          {"locktype", lockName},
                          {"ball_locktype", row->itemType + "_" + lockName}});
}

LockType GameManager::GetItemLockState(std::string_view itemKey) const {
    // This state has its own enum and its own default, 3, so it must not be mixed up with the item
    // skill state, whose default is 2.
    return static_cast<LockType>(PlayerPrefs::GetInt(ItemLockKey(itemKey), 3));
}

void GameManager::UnlockItem(std::string_view itemKey) {
    if (GetItemLockState(itemKey) == LockType::Unlock) return;
    const ItemTemplate* row = ItemTemplate::Tem(itemKey);
    if (!row) {
        engine::Log::Error("ItemTemplate: no row for item key \"" + std::string(itemKey) +
                           "\"; the item stays locked");
        return;
    }
    // A single write needs no batch, and unlike UnlockItemSkill this raises no counts.
    PlayerPrefs::SetInt(ItemLockKey(itemKey), static_cast<int>(LockType::Unlock));
    Report("unlockItem", {{"key", std::string(itemKey)}, {"locktype", row->LockType}});
}

int GameManager::GetChestUnlockCount() const {
    return PlayerPrefs::GetInt(CHEST_UNLOCK_COUNT, 0);
}
int GameManager::GetBallUnlockCount() const {
    return PlayerPrefs::GetInt(BALL_UNLOCK_COUNT, 0);
}
int GameManager::GetTrailUnlockCount() const {
    return PlayerPrefs::GetInt(TRAIL_UNLOCK_COUNT, 0);
}

// True as soon as one locked row is affordable. With 200 diamonds a locked Normal row is enough
// (200 >= 120), but if the locked rows are all Legend the answer is false (200 < 480). Rows with
// other lock types are passed over.
bool GameManager::CheckCanBuyItemByIcon() const {
    int diamonds = GetCurrentDiamond();
    for (const ItemSkillTemplate* row : ItemSkillTemplate::Dic()) {
        if (IsItemSkillUnlock(row->key)) continue;
        if (row->LockType == static_cast<int>(ItemLockType::Normal) && diamonds >= kNormalItemPrice)
            return true;
        if (row->LockType == static_cast<int>(ItemLockType::Legend) && diamonds >= kLegendItemPrice)
            return true;
    }
    return false;
}

// Searches the table in a circle for a row whose item is still locked. With 5 rows and 3 stored,
// the positions tried are 3, 4, 0, 1, 2. The stored number is a row key used as a position, so the
// keys have to be numeric and follow the table order.
const ChestItemTemplate* GameManager::GetCurrentChestItem() {
    const auto& rows = ChestItemTemplate::Dic();
    size_t count = rows.size();
    int stored = PlayerPrefs::GetInt(kChestItemNo, 0);
    // Zero or less starts at the first row, and a number past the end is cut to count. With 5 rows
    // and 9 stored, start is 5 and the positions run 0 to 4; uncut, 9 + 4 - 5 would give 8,
    // outside the table.
    size_t start = stored > 0 ? std::min(static_cast<size_t>(stored), count) : 0;
    // From the last offered row to the end, then from the first row up to it.
    for (size_t i = 0; i < count; ++i) {
        size_t position = start + i < count ? start + i : start + i - count;
        const ChestItemTemplate* row = rows.At(position);
        if (!IsItemSkillUnlock(row->itemKey)) {
            // Despite its name this getter changes the store whenever it finds a row, so calling
            // it is not a pure read.
            PlayerPrefs::SetInt(kChestItemNo, FieldParse::Int(row->key));
            return row;
        }
    }
    // Reached when the table is empty or its items are all unlocked; the stored number then stays
    // as it was, and the caller must handle null.
    return nullptr;
}

// ---- Chest keys -----------------------------------------------------------------------------

int GameManager::GetLeftChestKeyNum() const {
    return PlayerPrefs::GetInt(CHEST_KEY_NUM_KEY, 0);
}

void GameManager::AddChestKey(int num) {
    // The source is told from the amount alone: 3 keys are reported as "video" and any other
    // number as "level". A new source that grants 3 keys would be counted as video too. The report
    // goes out even if the cap below drops the keys.
    Report("GetKey", {{"type", num == 3 ? "video" : "level"}});
    // Keys above MAX_CHEST_KEY_NUM are lost rather than saved up, so adding to a full count leaves
    // it unchanged.
    PlayerPrefs::SetInt(
        CHEST_KEY_NUM_KEY,
        std::min(engine::SaturatingAdd(GetLeftChestKeyNum(), num), MAX_CHEST_KEY_NUM));
}

bool GameManager::UseChestKey() {
    int held = GetLeftChestKeyNum();
    // With no key held, neither the held nor the used count is touched.
    if (held <= 0) return false;
    auto batch = PlayerPrefs::Batch();  // the key leaves the held count for the used count
    PlayerPrefs::SetInt(CHEST_KEY_NUM_KEY, held - 1);
    AddUsedKey();
    return true;
}

int GameManager::GetUsedKeyNum() const {
    return PlayerPrefs::GetInt(CHEST_USED_KEY_NUM_KEY, 0);
}
void GameManager::AddUsedKey() {
    AddToInt(CHEST_USED_KEY_NUM_KEY, 1);
}
// Resets the used count alone; the keys still held stay.
void GameManager::ClearUsedKeyNum() {
    PlayerPrefs::SetInt(CHEST_USED_KEY_NUM_KEY, 0);
}

// ---- Upgrades -------------------------------------------------------------------------------

int GameManager::GetCurrentLifeTimePropertyLevel() const {
    // Levels begin at 1, so the first upgrade stores 2.
    return PlayerPrefs::GetInt(kLifeTimeLevel, 1);
}

void GameManager::UpgradeLifeTimePropertyLevel() {
    PlayerPrefs::SetInt(kLifeTimeLevel,
                        engine::SaturatingAdd(GetCurrentLifeTimePropertyLevel(), 1));
}

int GameManager::GetCurrentSlowPropertyLevel() const {
    return PlayerPrefs::GetInt(kSlowLevel, 1);
}

// No upper limit is applied here; GetCurrentSlowTime copes with a level beyond its table.
void GameManager::UpgradeSlowPropertyLevel() {
    PlayerPrefs::SetInt(kSlowLevel, engine::SaturatingAdd(GetCurrentSlowPropertyLevel(), 1));
}

// Looks up the row for the level and falls back to the last row. If the table ended at level 10,
// level 12 would give the value of row 10.
float GameManager::GetCurrentSlowTime() {
    int level = GetCurrentSlowPropertyLevel();
    if (const SlowTimeTemplate* row = SlowTimeTemplate::Tem(level)) return row->property;
    // As for the countdown: beyond the table, the last row.
    const auto& rows = SlowTimeTemplate::Dic();
    // The flag limits the message to one per GameManager, however often the time is asked for; it
    // is also why this method cannot be const.
    if (!mLoggedMissingSlowTimeRow) {
        mLoggedMissingSlowTimeRow = true;
        engine::Log::Error(
            "SlowTimeTemplate: no row for slow-time upgrade level " + std::to_string(level) +
            (rows.empty() ? "; the table is empty, using 0 s"
                          : "; using the last row \"" + rows.At(rows.size() - 1)->key + "\""));
    }
    // The empty check has to come first, because size() - 1 on an empty table would wrap to a huge
    // index.
    return rows.empty() ? 0.f : rows.At(rows.size() - 1)->property;
}

// ---- Day count ------------------------------------------------------------------------------

void GameManager::SetDay() {
    // The day's launch count and the counters it resets are saved together.
    auto batch = PlayerPrefs::Batch();
    // The date string is itself the store key, so every day gets its own launch count and a new
    // date reads as 0.
    std::string today = DateUtils::GetDateToday();
    int launches = PlayerPrefs::GetInt(today, 0);
    // True for the first call of a date: the day total goes up by 1 and the day's level count
    // restarts at 0. A second call that day reads 1, skips this block and stores 2.
    if (launches == 0) {
        AddToInt(kTotalPlayDay, 1);
        Report("loadFinish");
        PlayerPrefs::SetInt(kTotalPlayLevel, 0);
    }
    PlayerPrefs::SetInt(today, engine::SaturatingAdd(launches, 1));
}

}  // namespace slingball
