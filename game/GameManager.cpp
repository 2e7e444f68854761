/*
 * Runs a sub level from its target count to finish or failure, and applies the global time scale.
 * SetLevelTargetNum fills two counters and SubLevelStart clears the outcome flags; then
 * DestroyTarget raises the finish or LevelFail the failure, while LevelReborn lifts a failure and
 * FinishDeferredLevel raises a finish withheld meanwhile. One counter drops at the destroying hit
 * and the other when the opening animation ends, so failures are already refused while the finish
 * is still pending. Time-scale requests must pass a priority test before they reach
 * SetTimeScaleNow, and Update raises a returning scale frame by frame.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "config/LifeTimeTemplate.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/core/WhileAlive.h"
#include "engine/input/Input.h"
#include "engine/services/RemoteSettings.h"
#include "platform/GameApplication.h"
#include "ui/FailPanel.h"
#include "ui/OfflinePanel.h"
#include "ui/PanelManager.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<GameManager> kGameManager("GameManager", [](auto&) {});

constexpr std::string_view kDumpSection = "gameManager";

template <class E>
nlohmann::json EnumNames(const std::vector<E>& values) {
    // Starting from array() makes an empty list dump as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (E value : values) list.push_back(ToString(value));
    return list;
}

// Only reads that leave play unchanged belong here: GetCurrentRealLevelWithHard, for one, advances
// the variant rotation, so dumping it would change the next layout. The reference is not const
// because MBigLevelFinishBeforeDie may fill its cache.
nlohmann::json DumpState(GameManager& gm) {
    nlohmann::json j = nlohmann::json::object();
    // Level runtime.
    j["playcountBeforeEnterbackground"] = gm.playcountBeforeEnterbackground;
    j["mLastLevelFailTime"] = gm.mLastLevelFailTime;
    j["mBigLevelDieTime"] = gm.mBigLevelDieTime;
    j["mLeftTargetNum"] = gm.mLeftTargetNum;
    j["mLeftTargetNumNoAni"] = gm.mLeftTargetNumNoAni;
    j["mBigLevelTotalTime"] = gm.mBigLevelTotalTime;
    j["mCurrentLeftTime"] = gm.mCurrentLeftTime;
    j["mCurrentSubLevelRealStartTime"] = gm.mCurrentSubLevelRealStartTime;
    j["mIsLevelStart"] = gm.mIsLevelStart;
    j["mIsLevelFail"] = gm.mIsLevelFail;
    j["mIsLevelFinish"] = gm.mIsLevelFinish;
    j["mIsFail"] = GameManager::mIsFail;
    j["mIsCannonBall"] = gm.mIsCannonBall;
    j["mLastHitBoxTag"] = gm.mLastHitBoxTag;
    j["rebornCount"] = gm.rebornCount;
    j["currentLevelCollectCoin"] = gm.currentLevelCollectCoin;
    j["currentLevelCollectDiamond"] = gm.currentLevelCollectDiamond;
    j["isEnemyKill"] = gm.isEnemyKill;
    j["isThornKill"] = gm.isThornKill;
    j["isIced"] = gm.isIced;
    j["isDropWater"] = gm.isDropWater;
    j["currentDifficultPoint"] = gm.currentDifficultPoint;
    j["currentCoinRatio"] = gm.currentCoinRatio;
    j["mIsPause"] = gm.mIsPause;
    j["isTimeScaleReturn"] = gm.isTimeScaleReturn;
    j["currentTimeScalePriority"] = ToString(gm.currentTimeScalePriority);
    j["timeScaleReturnTime"] = gm.timeScaleReturnTime;
    j["CurrentSlowTime"] = gm.CurrentSlowTime;
    j["currentStyleNo"] = gm.currentStyleNo;
    // Level progression.
    j["subLevel"] = gm.subLevel;
    // The raw cache is written before the MBigLevelFinishBeforeDie call below can fill it, so a −1
    // stays visible in the dump.
    j["mBigLevelFinishBeforeDie"] = gm.mBigLevelFinishBeforeDie;
    j["mEndlessLevelList"] = gm.mEndlessLevelList;
    j["endlessBigLevel"] = gm.endlessBigLevel;
    j["mDifficultyTypeList"] = EnumNames(gm.mDifficultyTypeList);
    j["currentDifficultyType"] = ToString(gm.currentDifficultyType);
    // Ad pacing.
    j["startlevel"] = gm.startlevel;
    j["interstitial1_intervaltime"] = gm.interstitial1_intervaltime;
    j["InterstitialAdCoolDownTime"] = gm.InterstitialAdCoolDownTime;
    j["LastRewardVideoEndTime"] = gm.LastRewardVideoEndTime;
    j["FinishInterstitialAdIntervalTime"] = gm.FinishInterstitialAdIntervalTime;
    j["levelFinishCount"] = gm.levelFinishCount;
    j["lastFailVideoType"] = gm.lastFailVideoType;
    j["playtimeBeforeEnterbackground"] = gm.playtimeBeforeEnterbackground;
    // Reads of the stored state.
    j["GetCurrentCoin"] = gm.GetCurrentCoin();
    j["GetCurrentDiamond"] = gm.GetCurrentDiamond();
    j["GetCurrentBallNo"] = gm.GetCurrentBallNo();
    j["GetCurrentTrailNo"] = gm.GetCurrentTrailNo();
    j["GetCurrentLifeTimePropertyLevel"] = gm.GetCurrentLifeTimePropertyLevel();
    j["GetCurrentSlowPropertyLevel"] = gm.GetCurrentSlowPropertyLevel();
    j["GetLeftChestKeyNum"] = gm.GetLeftChestKeyNum();
    j["GetCurrentBigLevel"] = gm.GetCurrentBigLevel();
    j["GetCurrentShowBigLevel"] = gm.GetCurrentShowBigLevel();
    j["MBigLevelFinishBeforeDie"] = gm.MBigLevelFinishBeforeDie();
    return j;
}

}  // namespace

// ---- Creation and frame ---------------------------------------------------------------------

void GameManager::Awake() {
    // A process has one manager; a fresh one (a new engine in tests) starts unfailed.
    mIsFail = false;

    engine::StateDump::AddSection(
        std::string(kDumpSection),
        engine::WhileAlive(this, [](GameManager& gm) -> nlohmann::json { return DumpState(gm); }));

    ResetEndlessLevel();
    InitRemoteSetting();
    StartCoroutine(WaitToInitRemoteSetting());
    SetDay();
    UnlockItemSkill("ball17");
    UnlockItemSkill("trail1");
    OfflinePanel::CheckShowOfflinePanel();
    Report("active");
}

// Removes the section under the same name Awake registered it with; the base class's teardown
// comes last.
void GameManager::OnDestroy() {
    engine::StateDump::RemoveSection(std::string(kDumpSection));
    Singleton<GameManager>::OnDestroy();
}

void GameManager::Update() {
    if (isTimeScaleReturn) {
        // Unscaled time drives the climb, because scaled time would slow it by the very scale
        // being raised and stall it at 0. From 0.4 with frames of 0.1 s the scale goes 0.5, 0.6
        // and so on, taking about 0.6 s.
        float scale = engine::Time::timeScale() + engine::Time::unscaledDeltaTime();
        if (scale > 1) {
            scale = 1;
            // The priority is held during the whole climb, so weaker requests are refused until
            // this point releases it.
            currentTimeScalePriority = TimeScalePriority::None;
            isTimeScaleReturn = false;
        }
        SetTimeScaleNow(scale);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (GameApplication* app = GameApplication::Instance()) app->QuitApp();
    }
}

// Without a GameApplication the event is dropped, so level code can report without checking for
// one.
void GameManager::Report(std::string_view eventName) {
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom(std::string(eventName));
}

void GameManager::Report(std::string_view eventName, const engine::AnalyticsParams& params) {
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom(std::string(eventName), params);
}

// ---- Targets, start, finish, failure ------------------------------------------------------

void GameManager::SetLevelTargetNum(int num) {
    // Clearing mIsLevelStart lets the next SubLevelStart through; the fail and finish flags keep
    // their old values until then. With 0 targets LevelFail is refused at once, but setting the
    // counts raises no finish by itself.
    mLeftTargetNum = num;
    mLeftTargetNumNoAni = num;
    mIsLevelStart = false;
}

// With one target left, this call brings the count to 0 while mLeftTargetNum stays at 1 until the
// animation ends. In between, LevelFail is refused and OnLevelFinish has not been raised.
void GameManager::DestroyTargetNoAni() {
    mLeftTargetNumNoAni = std::max(mLeftTargetNumNoAni - 1, 0);
}

void GameManager::DestroyTarget() {
    mLeftTargetNum -= 1;
    // From 2, the first call leaves 1 and returns; the second reaches 0 and may raise the finish.
    // A further call would give −1, is put back to 0, and finds mIsLevelFinish set.
    if (mLeftTargetNum >= 1) return;
    mLeftTargetNum = 0;
    if (!mIsLevelFail && !mIsLevelFinish) RaiseLevelFinish();
}

// The failed state is not tested here, so the caller decides when the finish may come;
// mIsLevelFinish keeps repeated calls from raising it twice.
void GameManager::FinishDeferredLevel() {
    if (CheckLevelFinish() && !mIsLevelFinish) RaiseLevelFinish();
}

void GameManager::RaiseLevelFinish() {
    // Both flags change before the event, so handlers see a finished level and a LevelFail called
    // from one of them is refused.
    mIsLevelFinish = true;
    mIsLevelStart = false;
    engine::Log::Write("level finish");
    OnLevelFinish.Invoke();
}

void GameManager::BigLevelStart() {
    // The countdown is filled here and not in SubLevelStart, so the time left carries over between
    // the sub levels of one big level.
    mCurrentLeftTime = GetCurrentLifeTime();
    currentLevelCollectCoin = 0;
    currentLevelCollectDiamond = 0;
}

void GameManager::SubLevelStart() {
    if (mIsLevelStart) return;
    mIsLevelStart = true;
    mCurrentSubLevelRealStartTime = static_cast<float>(engine::Time::realtimeSinceStartup());

    // The outcome flags are cleared before OnLevelStart, so its handlers see a running, unpaused
    // level.
    mIsLevelFail = false;
    mIsFail = false;
    mIsPause = false;
    mIsLevelFinish = false;
    mIsCannonBall = false;

    OnLevelStart.Invoke();

    // These are reset after the event, so anything an OnLevelStart handler writes to them is lost.
    rebornCount = 0;
    isEnemyKill = false;
    isThornKill = false;
    isIced = false;
    isDropWater = false;
    playcountBeforeEnterbackground += 1;

    // A counter of 4 gives a coin ratio of 4 × 0.2 + 1 = 1.8; the cap of 15 limits the ratio to 4.
    currentDifficultPoint = std::min(MBigLevelFinishBeforeDie(), MAX_DIFFICULT_POINT);
    currentCoinRatio = currentDifficultPoint * 0.2f + 1;

    if (GameApplication* app = GameApplication::Instance())
        app->UmengLevelStart(GetCurrentRealLevelWithHard());
    std::string showLevel = GetCurrentShowLevel();
    std::string realLevel = GetCurrentRealLevelWithHard();
    Report("levelstart", {{"level", showLevel}, {"realLevel", realLevel}});

    int bigLevel = GetCurrentBigLevel();
    if (subLevel == 1 && bigLevel <= MAX_LEVEL) Report("bigLevelStart", {{"level", bigLevel}});
}

void GameManager::LevelFail() {
    // The second test covers the time between the last destroying hit and the end of its
    // animation, when mIsLevelFinish is still false.
    if (mIsLevelFinish || mLeftTargetNumNoAni <= 0) return;
    mBigLevelDieTime += 1;
    // Handlers, and the panel that CheckDieType creates, run before this call sets mIsLevelFail
    // and mIsFail; moving those assignments up would change what they see.
    OnLevelFail.Invoke();
    // The pause also stops CountDownStep, which would otherwise fail the level again on the next
    // frame with the time still at or below 0.
    mIsPause = true;
    mIsLevelStart = false;
    CheckDieType();
    mIsLevelFail = true;
    mIsFail = true;
    mLastLevelFailTime = static_cast<float>(engine::Time::realtimeSinceStartup());
}

void GameManager::CheckDieType() {
    // The panel reads the cause flags and the die count itself.
    engine::GameObject* canvas = engine::GameObject::Find(EffectWidget::kCanvasName);
    if (!canvas) {
        // The designers' sandbox has no panels: R builds the level afresh there.
        engine::Log::Write("level fail: no \"Canvas\" in the scene, the fail panel is not opened");
        // Only the panel is skipped: LevelFail goes on to set its failure flags and time.
        return;
    }
    PanelManager::Create<FailPanel>(FailPanel::kTemplate, canvas->transform());
}

void GameManager::LevelReborn() {
    rebornCount += 1;
    // Handlers run while the level still counts as failed and paused, so a DestroyTarget made from
    // one of them holds its finish back.
    OnLevelReborn.Invoke();
    mIsLevelFail = false;
    mIsPause = false;
    mIsFail = false;
}

void GameManager::SetBallCannonStatus(bool isBallCannon) {
    // The flag is stored first so handlers read the new state. An unchanged value is not filtered
    // out: the matching event is raised on every call.
    mIsCannonBall = isBallCannon;
    if (isBallCannon)
        OnBallCannonStart.Invoke();
    else
        OnBallCannonEnd.Invoke();
}

bool GameManager::CountDownStep(float deltaTime) {
    if (!IsPause()) {
        // Time is taken off before the sub level test, so in sub level 3 it keeps running and can
        // pass below 0 without a failure.
        mCurrentLeftTime -= deltaTime;
        if (subLevel == 3) return false;
        // LevelFail may refuse, as when the last targets are already down; the time then goes on
        // below 0. The result is true even on the frame that fails the level, so the display still
        // gets the last value.
        if (mCurrentLeftTime <= 0) LevelFail();
        return true;
    }
    return false;
}

// ---- Time scale -----------------------------------------------------------------------------

void GameManager::SetTimeScaleNow(float scale) {
    engine::Time::SetTimeScale(scale);
    // Scaling the fixed step keeps the number of physics steps per real second steady: at scale
    // 0.5 the step is 0.01 s, still 50 steps a second. Leaving it at 0.02 would make slow motion
    // jerky.
    engine::Time::SetFixedDeltaTime(0.02f * engine::Time::timeScale());
}

void GameManager::TimeScale(float scale, TimeScalePriority timeScalePriority) {
    if (timeScalePriority < currentTimeScalePriority) return;
    currentTimeScalePriority = timeScalePriority;
    // Ends any climb in progress, which would otherwise raise the new scale on the next Update.
    isTimeScaleReturn = false;
    SetTimeScaleNow(scale);
}

void GameManager::TimeScaleAndReturn(float scale, float returnTime,
                                     TimeScalePriority timeScalePriority) {
    if (timeScalePriority < currentTimeScalePriority) return;
    currentTimeScalePriority = timeScalePriority;
    SetTimeScaleNow(scale);
    isTimeScaleReturn = true;
    timeScaleReturnTime = returnTime;
}

void GameManager::TimeScaleForRealTime(float scale, float realSeconds,
                                       TimeScalePriority timeScalePriority) {
    // TimeScale makes the same test, but without this one a refused call would still replace the
    // pending restore below.
    if (timeScalePriority < currentTimeScalePriority) return;
    TimeScale(scale, timeScalePriority);
    // The old restore would cut the new hold short: with two holds of 1 s, the second begun 0.8 s
    // after the first, it would fire 0.2 s into the second.
    StopCoroutine(mTimeScaleRestore);
    mTimeScaleRestore = StartCoroutine(RestoreTimeScaleAfter(realSeconds, timeScalePriority));
}

engine::Coroutine GameManager::RestoreTimeScaleAfter(float realSeconds,
                                                     TimeScalePriority timeScalePriority) {
    // The wait uses real time because a scaled wait would stretch with the slow motion it is meant
    // to end.
    co_await engine::WaitForSecondsRealtime(realSeconds);
    // This coroutine is about to end, so its handle is cleared and a later hold does not try to
    // stop it.
    mTimeScaleRestore = 0;
    TimeScaleNormal(timeScalePriority);
}

void GameManager::TimeScaleNormal(TimeScalePriority timeScalePriority) {
    // An equal priority passes, which lets a hold's restore undo the scale set at its own
    // priority.
    if (timeScalePriority < currentTimeScalePriority) return;
    currentTimeScalePriority = TimeScalePriority::None;
    SetTimeScaleNow(1);
    isTimeScaleReturn = false;
}

// ---- Countdown length -------------------------------------------------------------------------

float GameManager::GetCurrentLifeTime() {
    int level = GetCurrentLifeTimePropertyLevel();
    if (const LifeTimeTemplate* row = LifeTimeTemplate::Tem(level)) return row->property;
    // The upgrade screen stops at the last row; a stored level beyond it (or a shorter table)
    // uses the last row rather than no countdown at all.
    const auto& rows = LifeTimeTemplate::Dic();
    // The flag limits the message to once per manager, since BigLevelStart asks for this length
    // each time it runs.
    if (!mLoggedMissingLifeTimeRow) {
        mLoggedMissingLifeTimeRow = true;
        engine::Log::Error(
            "LifeTimeTemplate: no row for time upgrade level " + std::to_string(level) +
            (rows.empty()
                 ? "; the table is empty, using " + std::to_string(int(mBigLevelTotalTime)) + " s"
                 : "; using the last row \"" + rows.At(rows.size() - 1)->key + "\""));
    }
    // The empty test has to come first, as an empty table has no row at size() − 1. With 10 rows,
    // a level without a row gets the one at index 9.
    return rows.empty() ? mBigLevelTotalTime : rows.At(rows.size() - 1)->property;
}

}  // namespace slingball
