/*
 * Decides what one visit to the chest room can pay and in which order. NeedKeyNum sets the
 * guarantee, BestRewardOpenings turns the keys still missing into a range of openings, and
 * BuildItemList places the best reward inside it. The remaining functions read a reward key back
 * when its box is opened.
 */
#include "ui/chestroom/ChestRewards.h"

#include <charconv>

#include "core/TolvikUtils.h"
#include "engine/core/Log.h"

namespace slingball::ChestRewards {

int NeedKeyNum(int chestUnlockCount) {
    if (chestUnlockCount <= 0) return 3;
    return chestUnlockCount == 1 ? 6 : 9;
}

Openings BestRewardOpenings(int remainingKeys) {
    if (remainingKeys <= 3) return {1, 3};
    if (remainingKeys <= 6) return {4, 6};
    return {7, 9};
}

std::vector<std::string> BuildItemList(const std::vector<std::string>& smallRewards,
                                       const std::string& bestReward, int remainingKeys) {
    std::vector<std::string> pool;
    for (int copy = 0; copy < kBoxCount; ++copy)
        pool.insert(pool.end(), smallRewards.begin(), smallRewards.end());
    TolvikUtils::Reshuffle(pool);
    // Three small rewards make a shuffled pool of 27, cut to nine here. With no small rewards the
    // pool is empty and resize fills every place with bestReward.
    pool.resize(kBoxCount, bestReward);
    Openings place = BestRewardOpenings(remainingKeys);
    // Openings count from 1 and indexes from 0: with 5 keys missing the range is 4..6, so the
    // index is 3..5.
    pool[static_cast<size_t>(TolvikUtils::RandomInt(place.first, place.last) - 1)] = bestReward;
    return pool;
}

bool IsDiamondReward(std::string_view rewardKey) {
    return rewardKey.find("coin") != std::string_view::npos;
}

int DiamondAmount(std::string_view rewardKey) {
    size_t underscore = rewardKey.find('_');
    int amount = 0;
    if (underscore != std::string_view::npos) {
        std::string_view digits = rewardKey.substr(underscore + 1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
        // The whole rest of the key must be a number: "coin_15x" parses 15 but stops before the
        // end and is refused.
        if (error == std::errc() && end == digits.data() + digits.size() && amount >= 0)
            return amount;
    }
    engine::Log::Error("ChestRoom: the reward \"" + std::string(rewardKey) +
                       "\" has no diamond amount after \"_\"; it pays none");
    return 0;
}

}  // namespace slingball::ChestRewards
