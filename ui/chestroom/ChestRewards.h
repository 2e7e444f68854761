#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace slingball::ChestRewards {

// What the boxes of the chest room hold. A reward key is a skin key of ItemSkillTemplate
// ("ball13") or "coin_" followed by a diamond amount ("coin_15").

constexpr int kBoxCount = 9;

// Keys that guarantee the best reward: 3 for the first chest skin, 6 for the second, 9 after.
int NeedKeyNum(int chestUnlockCount);

// The rewards of one visit in the order the boxes will be opened: nine entries drawn at random
// from nine copies of each of `smallRewards`, with `bestReward` put at a random opening among
// 1..3 when `remainingKeys` (keys still missing to the guarantee) is at most 3, 4..6 when at
// most 6, else 7..9.
std::vector<std::string> BuildItemList(const std::vector<std::string>& smallRewards,
                                       const std::string& bestReward, int remainingKeys);

// The range of openings (1-based, both ends included) where the best reward goes.
struct Openings {
    int first;
    int last;
};
Openings BestRewardOpenings(int remainingKeys);

// Whether a reward key pays diamonds ("coin" in the key).
bool IsDiamondReward(std::string_view rewardKey);
// The amount after the "_" of a diamond reward; 0 (logged) when there is no number there.
int DiamondAmount(std::string_view rewardKey);

}  // namespace slingball::ChestRewards
