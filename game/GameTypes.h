#pragma once

#include <string>

namespace slingball {

// Difficulty tier of the current level; Easy, Normal and Hard double as the three layout
// variants a level may hold.
enum class DifficultyType { None = 0, Easy = 1, Normal = 2, Hard = 3, MoreHard = 4, Hell = 5 };

// Who set the current global time scale; a higher priority overrides a lower one.
enum class TimeScalePriority { None = 0, Item = 1, Touch = 2, System = 3 };

// Lock kinds of wardrobe items (ItemTemplate rows).
enum class LockType {
    Unlock = 0,
    CoinLock = 2,
    LevelGift = 4,
    LaunchGift = 5,
    Spin = 6,
    GetFree = 7,
    GetFreeSum = 8,
};

// Lock kinds of skins (ItemSkillTemplate rows).
enum class ItemLockType { Unlock = 0, Free = 1, Normal = 2, Legend = 3, Chest = 4 };

enum class ItemType { None = 0, Ball = 1, Trail = 2 };

// The enum's own name ("Normal", "Hell"); the number as text for a value outside the enum.
std::string ToString(DifficultyType value);
std::string ToString(TimeScalePriority value);
std::string ToString(LockType value);
std::string ToString(ItemLockType value);
std::string ToString(ItemType value);

}  // namespace slingball
