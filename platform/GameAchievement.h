#pragma once

#include <map>
#include <string>

#include "core/Singleton.h"

namespace slingball {

class QxApplication;

// Reports the milestones of the game to the phone's game service: the achievements "Reach10" to
// "Reach50" for reaching shown big levels 10 to 50, and the highest shown big level as the score
// of the leaderboard "endlessTopScore". On Android everything goes through the facade's host
// calls; elsewhere through the engine's social interface. Nothing is reported while the facade
// says the service is not supported. A process-wide singleton (`GameAchievement::Instance()`).
class GameAchievement : public Singleton<GameAchievement> {
public:
    static constexpr std::string_view kTopScoreBoard = "endlessTopScore";
    static constexpr std::string_view kSubmitKey = "IsSubmit";  // + stage

    // The game's names to the service's identifiers: the five achievements and the leaderboard.
    std::map<std::string, std::string> androidAchievementDict;

    // Submits the current shown big level as the top score.
    void SubmitTopScore();
    // On a shown big level that is a multiple of 10 not yet confirmed: its achievement.
    void CheckAchievement();
    // Reports the achievement "Reach" + stage at 100 % unless it was confirmed before. On
    // Android a stage without an identifier (60 and beyond) reports nothing.
    void SubmitFinishAchievement(int stage);

    void Awake() override;
    // Signs the player in with the social interface when the service is supported.
    void Start() override;

    // The facade in use: the one on "__qxapplication__", else GameApplication::Instance().
    static QxApplication* Facade();
    // The facade talks to the Android host (the identifiers are used, not the social interface).
    static bool IsAndroid(QxApplication* facade);
};

}  // namespace slingball
