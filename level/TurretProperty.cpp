/*
 * Converts turret settings to and from JSON for nlohmann's from_json and to_json hooks. Readers
 * accept missing keys as 0 but throw on a wrong type or a value out of range, naming the key. They
 * fill the target field by field, so a throw can leave it partly changed.
 */
#include "level/TurretProperty.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace slingball {

namespace {

// Without this check an array or a string would pass as a property of zeros, because find on
// anything but an object reports the key as missing.
void RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object()) throw std::runtime_error(std::string(what) + ": expected an object");
}

// The time flag refuses negative values; angles pass false, since a turn may go either way.
float ReadFloat(const nlohmann::json& j, const char* key, bool time) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    if (!it->is_number()) throw std::runtime_error(std::string(key) + ": expected a number");
    const double d = it->get<double>();
    if (!std::isfinite(d)) throw std::runtime_error(std::string(key) + ": not a finite number");
    if (time && d < 0) throw std::runtime_error(std::string(key) + ": negative");
    return static_cast<float>(d);
}

int ReadCount(const nlohmann::json& j, const char* key, int most) {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    // A value written as 3.0 is refused too, as the library stores it as a floating-point number.
    if (!it->is_number_integer())
        throw std::runtime_error(std::string(key) + ": expected a whole number");
    // Compared as JSON before the conversion to int, so 5000000000 is refused rather than wrapped
    // into a small number.
    if (*it < 0 || *it > most)
        throw std::runtime_error(std::string(key) + ": " + it->dump() + " is outside 0.." +
                                 std::to_string(most));
    return it->get<int>();
}

}  // namespace

// Zero times are accepted here; TurnToNextTower stops at a property whose two times add up to 0.
void from_json(const nlohmann::json& j, TowerProperty& p) {
    RequireObject(j, "a tower property");
    p.TowerRotateTime = ReadFloat(j, "TowerRotateTime", true);
    p.TowerRotateAngle = ReadFloat(j, "TowerRotateAngle", false);
    p.TowerWaitTime = ReadFloat(j, "TowerWaitTime", true);
}

void to_json(nlohmann::json& j, const TowerProperty& p) {
    j = nlohmann::json{{"TowerRotateTime", p.TowerRotateTime},
                       {"TowerRotateAngle", p.TowerRotateAngle},
                       {"TowerWaitTime", p.TowerWaitTime}};
}

// The keys must match those in to_json letter for letter, "FireIntervelTime" included; a key
// spelled otherwise is not reported but reads as 0.
void from_json(const nlohmann::json& j, FireProperty& p) {
    RequireObject(j, "a fire property");
    p.FireLastTime = ReadFloat(j, "FireLastTime", true);
    p.FireIntervelTime = ReadFloat(j, "FireIntervelTime", true);
    p.FireBulletNum = ReadCount(j, "FireBulletNum", FireProperty::kMaxFireBulletNum);
    p.FireBulletAngle = ReadFloat(j, "FireBulletAngle", false);
    p.FireWaitTime = ReadFloat(j, "FireWaitTime", true);
}

void to_json(nlohmann::json& j, const FireProperty& p) {
    j = nlohmann::json{{"FireLastTime", p.FireLastTime},
                       {"FireIntervelTime", p.FireIntervelTime},
                       {"FireBulletNum", p.FireBulletNum},
                       {"FireBulletAngle", p.FireBulletAngle},
                       {"FireWaitTime", p.FireWaitTime}};
}

void from_json(const nlohmann::json& j, LaserFireProperty& p) {
    RequireObject(j, "a laser fire property");
    p.FireLastTime = ReadFloat(j, "FireLastTime", true);
    p.FireWaitTime = ReadFloat(j, "FireWaitTime", true);
}

void to_json(nlohmann::json& j, const LaserFireProperty& p) {
    j = nlohmann::json{{"FireLastTime", p.FireLastTime}, {"FireWaitTime", p.FireWaitTime}};
}

}  // namespace slingball
