/*
 * Turns the game's enum values into text, with one overload for each enum so that callers write
 * ToString(value) whatever its type. LevelBuild, for one, puts the variant into its log line this
 * way. Every switch returns straight from its cases and has no default, so control gets past it
 * only for a value that no case names, and compilers that check enum switches can point out an
 * enumerator added without a case here.
 */
#include "game/GameTypes.h"

namespace slingball {

std::string ToString(DifficultyType value) {
    switch (value) {
        case DifficultyType::None:
            return "None";
        case DifficultyType::Easy:
            return "Easy";
        case DifficultyType::Normal:
            return "Normal";
        case DifficultyType::Hard:
            return "Hard";
        case DifficultyType::MoreHard:
            return "MoreHard";
        case DifficultyType::Hell:
            return "Hell";
    }
    // A scoped enum doesn't convert to int by itself, hence the cast; a stored 9, for example,
    // comes out as "9".
    return std::to_string(static_cast<int>(value));
}

std::string ToString(TimeScalePriority value) {
    switch (value) {
        case TimeScalePriority::None:
            return "None";
        case TimeScalePriority::Item:
            return "Item";
        case TimeScalePriority::Touch:
            return "Touch";
        case TimeScalePriority::System:
            return "System";
    }
    return std::to_string(static_cast<int>(value));
}

std::string ToString(LockType value) {
    switch (value) {
        case LockType::Unlock:
            return "Unlock";
        case LockType::CoinLock:
            return "CoinLock";
        case LockType::LevelGift:
            return "LevelGift";
        case LockType::LaunchGift:
            return "LaunchGift";
        case LockType::Spin:
            return "Spin";
        case LockType::GetFree:
            return "GetFree";
        case LockType::GetFreeSum:
            return "GetFreeSum";
    }
    // The numbering of LockType has gaps at 1 and 3, so a row holding 3 reaches this line and
    // gives "3".
    return std::to_string(static_cast<int>(value));
}

std::string ToString(ItemLockType value) {
    switch (value) {
        case ItemLockType::Unlock:
            return "Unlock";
        case ItemLockType::Free:
            return "Free";
        case ItemLockType::Normal:
            return "Normal";
        case ItemLockType::Legend:
            return "Legend";
        case ItemLockType::Chest:
            return "Chest";
    }
    return std::to_string(static_cast<int>(value));
}

std::string ToString(ItemType value) {
    switch (value) {
        case ItemType::None:
            return "None";
        case ItemType::Ball:
            return "Ball";
        case ItemType::Trail:
            return "Trail";
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace slingball
