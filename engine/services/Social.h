#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One call made to the social interface, as recorded.
struct SocialCall {
    std::string operation;  // "Authenticate", "ReportScore", "ReportProgress", "ShowLeaderboardUI",
                            // "ShowAchievementsUI"
    std::string id;         // the board or achievement id; empty for the others
    long long score = 0;    // ReportScore
    double percent = 0;     // ReportProgress
};

// The engine's social interface (leaderboards, achievements, sign-in) outside Android. This
// local implementation keeps no service: it records each call in memory and answers at once,
// with success unless a test said otherwise (SetSucceeds). Main thread only.
class Social {
public:
    using Callback = std::function<void(bool success)>;

    // Signs the player in; a success leaves IsAuthenticated true.
    static void Authenticate(Callback callback);
    static bool IsAuthenticated();
    static void ReportScore(std::string_view board, long long value, Callback callback);
    static void ReportProgress(std::string_view achievementId, double percent, Callback callback);
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();

    // Every call since start or the last Reset, oldest first.
    static const std::vector<SocialCall>& Calls();
    // The answer given to the next calls (true at start).
    static void SetSucceeds(bool succeeds);
    // No calls, signed out, answering success.
    static void Reset();
};

}  // namespace engine
