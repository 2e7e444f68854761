/*
 * Records social calls in a process-wide list and answers them on the spot with the outcome set by
 * SetSucceeds. A callback runs inside the call that was given it, after the record and the sign-in
 * state are stored, so it already sees both.
 */
#include "engine/services/Social.h"

namespace engine {
namespace {

struct SocialState {
    std::vector<SocialCall> calls;
    bool authenticated = false;
    bool succeeds = true;
};

SocialState& State() {
    static SocialState state;
    return state;
}

void Answer(const Social::Callback& callback) {
    if (callback) callback(State().succeeds);
}

}  // namespace

void Social::Authenticate(Callback callback) {
    State().calls.push_back({"Authenticate", {}, 0, 0});
    // A failed attempt also signs out a player who was signed in.
    State().authenticated = State().succeeds;
    Answer(callback);
}

bool Social::IsAuthenticated() {
    return State().authenticated;
}

void Social::ReportScore(std::string_view board, long long value, Callback callback) {
    State().calls.push_back({"ReportScore", std::string(board), value, 0});
    Answer(callback);
}

void Social::ReportProgress(std::string_view achievementId, double percent, Callback callback) {
    State().calls.push_back({"ReportProgress", std::string(achievementId), 0, percent});
    Answer(callback);
}

void Social::ShowLeaderboardUI() {
    State().calls.push_back({"ShowLeaderboardUI", {}, 0, 0});
}

void Social::ShowAchievementsUI() {
    State().calls.push_back({"ShowAchievementsUI", {}, 0, 0});
}

const std::vector<SocialCall>& Social::Calls() {
    // The reference follows the live list, so later calls and Reset change what it shows.
    return State().calls;
}

void Social::SetSucceeds(bool succeeds) {
    State().succeeds = succeeds;
}

void Social::Reset() {
    State() = SocialState();
}

}  // namespace engine
