/*
 * Converts skills to names and back through one table indexed by the enum value.
 */
#include "skills/SkillType.h"

#include <array>

namespace slingball {
namespace {

// The order must follow the enum: entry 6 is "Missile" because Missile is 6. A name left out at
// the end would still compile and read as empty.
constexpr std::array<std::string_view, kSkillCount> kNames = {
    "ShockWave",   "Aimline",     "Shield",     "Bullet",      "LifeAdd",    "TimeSlow",  "Missile",
    "AttackSword", "Aimlaser",    "ShadowBall", "DropBox",     "Laser",      "Boomerang", "DieBomb",
    "AimSheld",    "AttackForce", "Through",    "ImmuneThorn", "FlyInWater",
};

}  // namespace

std::string_view SkillTypeName(SkillType type) {
    int index = SkillIndex(type);
    // Checked before indexing, since None is -1 and EndCount is one past the table.
    if (index >= 0 && index < kSkillCount) return kNames[static_cast<size_t>(index)];
    if (type == SkillType::None) return "None";
    if (type == SkillType::EndCount) return "EndCount";
    return "";
}

std::optional<SkillType> SkillTypeFromName(std::string_view name) {
    for (int i = 0; i < kSkillCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return SkillAt(i);
    return std::nullopt;
}

}  // namespace slingball
