#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventDelegates.h"
#include "core/Singleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/services/Analytics.h"
#include "game/GameTypes.h"

namespace slingball {

class ChestItemTemplate;

// The central game state: the runtime of the sub level being played (targets, countdown, start,
// finish, failure, rebirth, pause, the global time scale), where the player is in the level
// sequence and how hard the next level is, the player's lasting wallet and unlock state, and the
// pacing of ads and rewarded videos. One process-wide instance, created on first use
// (`GameManager::Instance()`), kept across scene loads.
//
// The definition is split by concern: GameManager.cpp (creation, level runtime, time scale),
// GameManagerProgress.cpp (level position, difficulty, endless list), GameManagerWallet.cpp
// (coins, diamonds, skins, keys, upgrades, day count), GameManagerAds.cpp (ads, videos,
// remote settings, background and foreground) and GameManagerRewards.cpp (the daily reward's
// claims, the offline income's measure and amount).
//
// Public fields are read and written directly by the ball, the level objects, the scene and the
// panels. Everything runs on the main thread. The creation steps (Awake) run inside the first
// Instance() and do not ask for the SkillManager, whose own creation asks for this manager.
class GameManager : public Singleton<GameManager> {
public:
    // ---- Level runtime ---------------------------------------------------------------------
    int playcountBeforeEnterbackground = 0;   // sub levels started since the app came to the front
    float mLastLevelFailTime = 0;             // real time of the last accepted failure
    int mBigLevelDieTime = 0;                 // accepted failures in the current big level
    int mLeftTargetNum = 0;                   // targets whose removal has not completed
    int mLeftTargetNumNoAni = 0;              // targets still standing
    float mBigLevelTotalTime = 15;            // reference length of the countdown (seconds)
    float mCurrentLeftTime = 15;              // seconds left on the big level's countdown
    float mCurrentSubLevelRealStartTime = 0;  // real time at the current sub level's start
    bool mIsLevelStart = false;
    bool mIsLevelFail = false;
    bool mIsLevelFinish = false;
    // The failed state, readable without the instance (saving the skills empties them while set).
    static inline bool mIsFail = false;
    bool mIsCannonBall = false;
    std::string mLastHitBoxTag;  // tag of whatever last hit a target
    int rebornCount = 0;         // rebirths in the current sub level
    int currentLevelCollectCoin = 0;
    int currentLevelCollectDiamond = 0;
    bool isEnemyKill = false;
    bool isThornKill = false;
    bool isIced = false;
    bool isDropWater = false;
    int currentDifficultPoint =
        0;                       // the difficulty counter, capped at 15, taken at sub-level start
    float currentCoinRatio = 1;  // 1 + 0.2 × currentDifficultPoint
    bool mIsPause = false;
    bool isTimeScaleReturn = false;
    TimeScalePriority currentTimeScalePriority = TimeScalePriority::None;
    float timeScaleReturnTime = 0;  // recorded only; the climb back takes (1 − scale) s
    float CurrentSlowTime = 0;      // seconds one touch may hold slow motion
    int currentStyleNo = 1;  // decor style of the level's dressing (6 with the alternative skin)

    // ---- Level progression -----------------------------------------------------------------
    static constexpr int MAX_LEVEL = 33;
    static constexpr int ENDLESS_BIG_LEVEL_COUNT = 31;
    static constexpr int MAX_DIFFICULT_POINT = 15;

    int subLevel = 1;                   // 1 to 3; not stored
    int mBigLevelFinishBeforeDie = -1;  // cache of the difficulty counter; −1 = not read yet
    std::vector<std::string> mEndlessLevelList;  // 93 layout names, three per endless big level
    int endlessBigLevel = 1;                     // 1 to 31, position in mEndlessLevelList
    std::vector<DifficultyType> mDifficultyTypeList;  // variant rotation of the current tier
    DifficultyType currentDifficultyType = DifficultyType::None;

    // ---- Ad pacing -------------------------------------------------------------------------
    int startlevel = 5;
    int interstitial1_intervaltime = 45;
    float InterstitialAdCoolDownTime = 40;
    float LastRewardVideoEndTime = std::numeric_limits<float>::lowest();
    float FinishInterstitialAdIntervalTime = 0;
    int levelFinishCount = 0;
    std::string lastFailVideoType;
    float playtimeBeforeEnterbackground = 0;

    // ---- Events ----------------------------------------------------------------------------
    ED_Void OnLevelLoadFinish;
    ED_Void OnLevelStart;
    ED_Void OnLevelFinish;
    ED_Void OnLevelFail;
    ED_Void OnLevelReborn;
    ED_Void OnBallCannonStart;
    ED_Void OnBallCannonEnd;
    ED_1Param<int> OnDeliverTrans;
    ED_Void OnCoinChange;
    ED_Void OnCoinHide;
    ED_Void OnDiamondChange;
    ED_Void OnItemChange;

    // ---- Stored keys -----------------------------------------------------------------------
    static constexpr std::string_view STR_COIN = "Coin";
    static constexpr std::string_view STR_DIAMOND = "DIAMOND";
    static constexpr std::string_view BALL_SKIN_NO = "BallSkinNo";
    static constexpr std::string_view TRAIL_SKIN_NO = "TrailSkinNo";
    static constexpr std::string_view ITEM_LOCK_TYPE_KEY = "ItemLockType";  // + item key
    static constexpr std::string_view LOCK_STATE_KEY = "LockState";         // + item key
    static constexpr std::string_view CHEST_UNLOCK_COUNT = "CHEST_UNLOCK_COUNT";
    static constexpr std::string_view BALL_UNLOCK_COUNT = "BALL_UNLOCK_COUNT";
    static constexpr std::string_view TRAIL_UNLOCK_COUNT = "TRAIL_UNLOCK_COUNT";
    static constexpr std::string_view CHEST_KEY_NUM_KEY = "CHEST_KEY_NUM";
    static constexpr std::string_view CHEST_USED_KEY_NUM_KEY = "CHEST_USED_KEY_NUM";
    static constexpr int MAX_CHEST_KEY_NUM = 3;

    // ---- Level runtime operations ------------------------------------------------------------
    // Does nothing: the instance is ready once created.
    void Init() {}

    // A level was built with `num` targets: both counts set, the sub level not started.
    void SetLevelTargetNum(int num);
    // A target took its destroying hit (never below 0).
    void DestroyTargetNoAni();
    // A destroyed target's opening animation ended; the last one finishes the sub level, unless
    // it has failed (then the ball's rebirth finishes it through FinishDeferredLevel).
    void DestroyTarget();
    // All targets are down: the finish has begun, failures are refused.
    bool CheckLevelStartFinish() const { return mLeftTargetNumNoAni <= 0; }
    // Every target has been removed.
    bool CheckLevelFinish() const { return mLeftTargetNum <= 0; }
    // The finish that DestroyTarget held back while the sub level was failed: raised when every
    // target is removed and the finish has not happened yet. Called by the ball's rebirth.
    void FinishDeferredLevel();

    // Fills the countdown and clears the big level's collected coins and diamonds.
    void BigLevelStart();
    // The first shot of a sub level; nothing happens once it has started.
    void SubLevelStart();
    // A death or the countdown: refused after the finish has begun.
    void LevelFail();
    // Opens the fail panel ("UI/Prefabs/Fail_Reborn_Panel") under "Canvas"; a scene without
    // "Canvas" (the sandbox) opens none.
    void CheckDieType();
    // A rebirth was granted.
    void LevelReborn();

    void PauseGame() { mIsPause = true; }
    void ResumeGame() { mIsPause = false; }
    bool IsPause() const { return mIsPause; }

    void SetBallCannonStatus(bool isBallCannon);

    // The global time scale, set only through these three. A strictly lower priority than the
    // current one is refused; an equal or higher one replaces it.
    void TimeScale(float scale, TimeScalePriority timeScalePriority);
    void TimeScaleNormal(TimeScalePriority timeScalePriority);
    // Sets the scale, then climbs back to 1 by the unscaled frame time every frame.
    void TimeScaleAndReturn(float scale, float returnTime, TimeScalePriority timeScalePriority);
    // Sets the scale like TimeScale and, `realSeconds` of real time later, restores it with
    // TimeScaleNormal at the same priority (refused then if a higher one has taken over). A new
    // hold replaces a pending restore, so the last hold runs its full time.
    void TimeScaleForRealTime(float scale, float realSeconds, TimeScalePriority timeScalePriority);

    // Countdown length of the current time-upgrade level (seconds).
    float GetCurrentLifeTime();

    // One frame of the big level's countdown, run by the game scene with the frame's scaled
    // time. Fails the level when the time runs out in sub levels 1 and 2. Returns true when the
    // time display is to be updated this frame (not paused and not the bonus sub level); the
    // scene then shows "NoTimeHint" while mCurrentLeftTime ≤ 3 and hands the time to the panel.
    bool CountDownStep(float deltaTime);

    // ---- Level progression operations --------------------------------------------------------
    int GetCurrentBigLevel() const;
    int GetCurrentShowBigLevel() const;
    int GetCurrentSubLevel() const { return subLevel; }
    bool IsEndlessMode() const { return GetCurrentBigLevel() > MAX_LEVEL; }
    // The layout name of the LevelTemplate row "big:sub"; "" (with an error) when it is missing.
    std::string GetRealLevel(int bigLevel, int subLevel) const;
    std::string GetEndlessRealLevel() const;
    std::string GetCurrentRealLevel() const;
    // The current layout name, "_" and the number of the next variant (advances the rotation).
    std::string GetCurrentRealLevelWithHard();
    // Shown big level "_" sub level, as in "12_2".
    std::string GetCurrentShowLevel() const;
    // The difficulty counter (stored); read once from the store, then cached.
    int MBigLevelFinishBeforeDie();
    void SetMBigLevelFinishBeforeDie(int value);
    // min(difficulty counter, 15).
    int DifficultyNo();
    // The next layout variant of the current tier's rotation; every call advances it.
    DifficultyType CurrentLevelDifficultyType();

    void SetCurrentLevelToNext();
    void SetCurrentLevelToPrev();
    // Starts the big level over (retry, exit): counter 0, sub level 1, run's skills dropped.
    void ResetCurrentLevel();
    // Builds a new endless list of 31 big levels and starts it from its first entry.
    void ResetEndlessLevel();
    // Appends the first entry of `randomLevelList` (removing it), or a random entry of
    // `alllevelList` once the first is used up.
    void AddEndLessLevel(std::vector<std::string>& randomLevelList,
                         const std::vector<std::string>& alllevelList);
    bool IsDiamondLevel() const { return GetCurrentShowBigLevel() % 7 == 0; }
    bool IsCreateSkillBox() const;
    // Counts a finished big level for today and reports it.
    void BigLevelFinishAnalytics();

    // ---- Wallet and unlock state ---------------------------------------------------------
    int GetCurrentCoin() const;
    void AddCoin(int addCoinNum, bool haveAni);
    // False, with nothing changed, when fewer coins are held.
    bool UseCoin(int useCoinNum);
    int GetCurrentDiamond() const;
    void AddDiamond(int addDiamondNum, bool haveAni);
    bool UseDiamond(int useDiamondNum);

    int GetCurrentBallNo() const;
    void SetCurrentBallNo(int ballNo);
    int GetCurrentTrailNo() const;
    void SetCurrentTrailNo(int trailNo);
    // Ball for ItemType::Ball, the trail for any other type.
    int GetCurrentItemNo(ItemType itemType) const;
    void SetCurrentItemNo(ItemType itemType, int itemNo);

    ItemLockType GetItemSkillLockState(std::string_view itemKey) const;
    bool IsItemSkillUnlock(std::string_view itemKey) const;
    // Unlocks a store item (ItemSkillTemplate) once, counting and reporting it.
    void UnlockItemSkill(std::string_view itemKey);
    LockType GetItemLockState(std::string_view itemKey) const;
    // Unlocks a wardrobe item (ItemTemplate) once and reports it.
    void UnlockItem(std::string_view itemKey);
    int GetChestUnlockCount() const;
    int GetBallUnlockCount() const;
    int GetTrailUnlockCount() const;
    // Some locked normal (120 diamonds) or legend (480) item is affordable.
    bool CheckCanBuyItemByIcon() const;
    // The next chest row whose skin is locked, searched from the last offered row; none when
    // every chest skin is owned.
    const ChestItemTemplate* GetCurrentChestItem();

    int GetLeftChestKeyNum() const;
    // Adds keys (at most 3 held) and reports where they came from.
    void AddChestKey(int num);
    // False when no key is held.
    bool UseChestKey();
    int GetUsedKeyNum() const;
    void AddUsedKey();
    void ClearUsedKeyNum();

    int GetCurrentLifeTimePropertyLevel() const;
    void UpgradeLifeTimePropertyLevel();
    int GetCurrentSlowPropertyLevel() const;
    void UpgradeSlowPropertyLevel();
    // Slow-motion allowance of the current slow-time upgrade level (seconds).
    float GetCurrentSlowTime();

    // Counts today's launch; the first launch of a day counts a play day.
    void SetDay();

    // ---- Daily and offline rewards ---------------------------------------------------------
    static constexpr std::string_view DAILY_BONUS_KEY = "getDayBonus";  // + play day
    static constexpr int MAX_OFFLINE_SECONDS = 356400;                  // 99 hours
    // Minutes away paid at the full rate; beyond them a fifth of it.
    static constexpr float FULL_RATE_OFFLINE_MINUTES = 480;

    // Days played ("TotalPlayDay"), 1 when never counted: the daily reward's day.
    int GetPlayDay() const;
    // The daily reward of play day `day` has been taken.
    bool IsDailyRewardClaimed(int day) const;
    // Today's daily reward is waiting: the settings column's daily button shows its red dot.
    bool HasDailyRewardToClaim() const { return !IsDailyRewardClaimed(GetPlayDay()); }
    void SetDailyRewardClaimed(int day);
    // Offline coins a minute are 2 × this: 1 with the two starting skins, 4 with every skin.
    float GetOfflineRate() const;
    // Coins for `minutes` away at `rate`: the full rate for the first 8 hours, a fifth after.
    // Nothing for no time or a negative time.
    static int OfflineCoins(float minutes, float rate);
    // Seconds from the stored "BackGroundTime" to now, at most 99 hours; negative when the clock
    // was set back since.
    double GetSecondsAway() const;

    // ---- Ads and rewarded videos -----------------------------------------------------------
    // Starts a rewarded video. `callback` runs only when the reward is earned; `successParam`
    // adds parameters to the success report; `rewardNum` ("" for the table's value) is the
    // reward amount for the ad record.
    void WatchVideo(std::function<void()> callback, const std::string& videoType,
                    const engine::AnalyticsParams& successParam = {},
                    const std::string& rewardNum = "");
    void ShowFinishInterstitialAd();
    // No interstitial on resume.
    void ShowResumeInterstitialAd() {}
    void RewardVideoFinish();
    void RewardVideoRecord(const std::string& videoType, bool isFinish, const std::string& num);

    int GetFreeSumCount() const;
    void AddGetFreeSumCount();
    bool UseGetFreeSumCount(int useCount);

    // "BackGroundTime": the local date and time as 100-nanosecond ticks since 0001-01-01. A clock
    // set back since the last save leaves the stored time as it is: it never moves backwards.
    void SaveDateTime();
    // The stored ticks; now when nothing (or nothing readable) is stored.
    int64_t GetDateTime() const;
    // The local date and time now, and of a wall-clock time, in those ticks.
    static int64_t NowTicks();
    static int64_t LocalTicks(std::time_t at);

    void InitRemoteSetting();
    void OnRemoteSettingsUpadated();
    engine::Coroutine WaitToInitRemoteSetting();

    // ---- Component hooks -------------------------------------------------------------------
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SetTimeScaleNow(float scale);
    engine::Coroutine RestoreTimeScaleAfter(float realSeconds, TimeScalePriority timeScalePriority);
    void RaiseLevelFinish();
    void Report(std::string_view eventName);
    void Report(std::string_view eventName, const engine::AnalyticsParams& params);
    void OnEnterBackground();
    void OnEnterForeground();
    // The fly-in tip "tips:noad" under "Canvas" (no video to show).
    void ShowNoVideoTip();
    engine::CoroutineHandle mTimeScaleRestore = 0;
    bool mLoggedMissingLifeTimeRow = false;
    bool mLoggedMissingSlowTimeRow = false;
};

}  // namespace slingball
