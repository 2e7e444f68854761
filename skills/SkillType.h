#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace slingball {

// The skills of a run. 0 to 18 are skills; None marks the absence of one and EndCount bounds
// the range. The text form of a value (its name as written here) is the key of the skill table,
// the suffix of the unlock keys and the name in item lists and analytics.
enum class SkillType : int32_t {
    None = -1,
    ShockWave = 0,
    Aimline = 1,
    Shield = 2,
    Bullet = 3,
    LifeAdd = 4,
    TimeSlow = 5,
    Missile = 6,
    AttackSword = 7,
    Aimlaser = 8,
    ShadowBall = 9,
    DropBox = 10,
    Laser = 11,
    Boomerang = 12,
    DieBomb = 13,
    AimSheld = 14,
    AttackForce = 15,
    Through = 16,
    ImmuneThorn = 17,
    FlyInWater = 18,
    EndCount = 19,
};

inline constexpr int kSkillCount = static_cast<int>(SkillType::EndCount);

// The value's name ("ShockWave", "None", "EndCount"); "" outside the enum.
std::string_view SkillTypeName(SkillType type);
// The skill (0 to 18) of that exact name; none for any other text, "None" and "EndCount" too.
std::optional<SkillType> SkillTypeFromName(std::string_view name);

inline constexpr SkillType SkillAt(int index) {
    return static_cast<SkillType>(index);
}
inline constexpr int SkillIndex(SkillType type) {
    return static_cast<int>(type);
}

}  // namespace slingball
