/*
 * Reports scores and stage achievements through one of two routes. Each report fetches the facade,
 * stops if there is none or it lacks leaderboard support, and then branches: an Android facade
 * gets identifiers from the map that Awake fills, while other facades use the social interface,
 * which must have finished the sign-in begun in Start. A stored flag per stage ends the repeats,
 * and it is written solely when the social interface confirms success.
 */
#include "platform/GameAchievement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Social.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "platform/QxApplicationAndroidImp.h"

namespace slingball {
namespace {

using engine::Log;

const engine::ComponentRegistration<GameAchievement> kGameAchievement("GameAchievement");

constexpr int kAchievedPercent = 100;

std::string SubmitKey(int stage) {
    return std::string(GameAchievement::kSubmitKey) + std::to_string(stage);
}

int ShownBigLevel() {
    GameManager* game = GameManager::Instance();
    // Without a game manager the level counts as 1, which CheckAchievement ignores because it is
    // no multiple of 10.
    return game ? game->GetCurrentShowBigLevel() : 1;
}

}  // namespace

QxApplication* GameAchievement::Facade() {
    // A named object that carries no facade component falls through to
    // GameApplication::Instance(), which may create one or, without an engine, return null;
    // callers therefore test the result.
    if (engine::GameObject* go = engine::GameObject::Find(QxApplication::kObjectName))
        if (QxApplication* facade = go->GetComponent<QxApplication>()) return facade;
    return GameApplication::Instance();
}

bool GameAchievement::IsAndroid(QxApplication* facade) {
    // A null facade gives false, since dynamic_cast of a null pointer is null.
    return dynamic_cast<QxApplicationAndroidImp*>(facade) != nullptr;
}

void GameAchievement::Awake() {
    // Identifiers assigned by the game service's console.
    androidAchievementDict = {
        {"Reach10", "CgkIsb_reach_10"}, {"Reach20", "CgkIsb_reach_20"},
        {"Reach30", "CgkIsb_reach_30"}, {"Reach40", "CgkIsb_reach_40"},
        {"Reach50", "CgkIsb_reach_50"}, {std::string(kTopScoreBoard), "CgkIsb_endless_top_score"},
    };
}

void GameAchievement::Start() {
    QxApplication* facade = Facade();
    if (!facade || !facade->leaderboardSupported()) return;
    engine::Social::Authenticate([](bool success) {
        // The outcome is just logged; the submit methods ask IsAuthenticated themselves when they
        // run.
        Log::Write(success ? "Success to authenticate" : "Failed to authenticate");
    });
}

void GameAchievement::SubmitTopScore() {
    QxApplication* facade = Facade();
    if (!facade || !facade->leaderboardSupported()) return;
    int score = ShownBigLevel();
    if (IsAndroid(facade)) {
        // The lookup with [] would insert an empty identifier for an absent key, so Awake has to
        // have filled the map.
        facade->ReportScoreToLeaderboard(score,
                                         androidAchievementDict[std::string(kTopScoreBoard)]);
        return;
    }
    if (!engine::Social::IsAuthenticated()) {
        Log::Write("Failed to authenticate :" + std::to_string(score));
        return;
    }
    engine::Social::ReportScore(kTopScoreBoard, score, [score](bool success) {
        Log::Write(
            std::string(success ? "*** 最高分上传  topscore" : "*** 最高分上传失败  topscore") +
            std::to_string(score));
    });
}

void GameAchievement::CheckAchievement() {
    QxApplication* facade = Facade();
    if (!facade || !facade->leaderboardSupported()) return;
    int stage = ShownBigLevel();
    // Stage 20 passes unless "IsSubmit20" holds 1; stage 23 stops at the remainder 3.
    if (stage % 10 != 0 || engine::PlayerPrefs::GetInt(SubmitKey(stage), 0) == 1) return;
    SubmitFinishAchievement(stage);
}

void GameAchievement::SubmitFinishAchievement(int stage) {
    QxApplication* facade = Facade();
    if (!facade || !facade->leaderboardSupported()) return;
    // Tested again because this method is public and can be reached without CheckAchievement.
    if (engine::PlayerPrefs::GetInt(SubmitKey(stage), 0) == 1) return;
    std::string name = "Reach" + std::to_string(stage);
    if (IsAndroid(facade)) {
        // Not stored: the report repeats while the shown big level stays at this stage.
        auto id = androidAchievementDict.find(name);
        if (id == androidAchievementDict.end()) {
            Log::Write("no achievement for " + name);
            return;
        }
        facade->ReportAchievement(kAchievedPercent, id->second);
        return;
    }
    if (!engine::Social::IsAuthenticated()) {
        Log::Write("Failed to authenticate : finishStage" + std::to_string(stage));
        return;
    }
    // Stage and name are captured by value so they outlive this call if the answer comes later. A
    // failure leaves the flag unset, so a later check tries again. No name list applies on this
    // route: stage 60 is sent as "Reach60".
    engine::Social::ReportProgress(name, kAchievedPercent, [stage, name](bool success) {
        if (success) engine::PlayerPrefs::SetInt(SubmitKey(stage), 1);
        Log::Write("*** 成就进度上传  " + name + " : success = " + (success ? "true" : "false"));
    });
}

}  // namespace slingball
