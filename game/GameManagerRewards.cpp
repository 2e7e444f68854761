// The daily reward's claims and the offline income's measure and amount. The screens that pay
// them are ui/DailyUI and ui/OfflinePanel.

#include <algorithm>
#include <string>

#include "config/ItemSkillTemplate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"

namespace slingball {

namespace {

using engine::PlayerPrefs;

constexpr std::string_view kTotalPlayDay = "TotalPlayDay";
constexpr float kCoinsPerMinute = 2;
constexpr float kLateRateShare = 0.2f;
// The two skins every player starts with count for no bonus.
constexpr int kStartingSkins = 2;
constexpr double kTicksPerSecond = 1e7;

std::string DailyBonusKey(int day) {
    return std::string(GameManager::DAILY_BONUS_KEY) + std::to_string(day);
}

}  // namespace

int GameManager::GetPlayDay() const {
    return PlayerPrefs::GetInt(kTotalPlayDay, 1);
}

bool GameManager::IsDailyRewardClaimed(int day) const {
    return PlayerPrefs::GetInt(DailyBonusKey(day), 0) == 1;
}

void GameManager::SetDailyRewardClaimed(int day) {
    PlayerPrefs::SetInt(DailyBonusKey(day), 1);
}

float GameManager::GetOfflineRate() const {
    auto all = static_cast<float>(ItemSkillTemplate::Dic().size());
    // A table of no more than the starting skins has no bonus to share out.
    if (all <= kStartingSkins) return 1;
    auto owned = static_cast<float>(GetTrailUnlockCount() + GetBallUnlockCount());
    return (owned - kStartingSkins) / (all - kStartingSkins) * 3 + 1;
}

int GameManager::OfflineCoins(float minutes, float rate) {
    if (!(minutes > 0)) return 0;
    if (minutes <= FULL_RATE_OFFLINE_MINUTES)
        return static_cast<int>(minutes * kCoinsPerMinute * rate);
    return static_cast<int>((minutes - FULL_RATE_OFFLINE_MINUTES) * kCoinsPerMinute * rate *
                            kLateRateShare) +
           static_cast<int>(rate * FULL_RATE_OFFLINE_MINUTES * kCoinsPerMinute);
}

double GameManager::GetSecondsAway() const {
    double seconds = static_cast<double>(NowTicks() - GetDateTime()) / kTicksPerSecond;
    return std::min(seconds, static_cast<double>(MAX_OFFLINE_SECONDS));
}

}  // namespace slingball
