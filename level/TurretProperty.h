#pragma once

#include <nlohmann/json_fwd.hpp>

namespace slingball {

// One step of a turret's turning: turn the tower by `TowerRotateAngle` degrees (added to its
// present angle) over `TowerRotateTime` seconds, then hold for `TowerWaitTime` seconds.
struct TowerProperty {
    float TowerRotateTime = 0;
    float TowerRotateAngle = 0;
    float TowerWaitTime = 0;
};

// The laser turret turns exactly like the bullet turret.
using LaserTowerProperty = TowerProperty;

// One burst of a bullet turret: volleys of `FireBulletNum` bullets spread over a fan of
// `FireBulletAngle` degrees, one every `FireIntervelTime` seconds for `FireLastTime` seconds,
// then `FireWaitTime` seconds of silence.
struct FireProperty {
    // More bullets a volley than any level fires (each is an object with a body).
    static constexpr int kMaxFireBulletNum = 64;

    float FireLastTime = 0;
    float FireIntervelTime = 0;
    int FireBulletNum = 0;
    float FireBulletAngle = 0;
    float FireWaitTime = 0;
};

// One burst of a laser turret: the beam is on for `FireLastTime`, then off for `FireWaitTime`.
struct LaserFireProperty {
    float FireLastTime = 0;
    float FireWaitTime = 0;
};

// Level and prefab form: objects with the field names as keys; missing fields are 0. A
// non-number, a non-finite value, a negative time or a bullet count outside
// 0..kMaxFireBulletNum is refused (thrown as a read error).
void from_json(const nlohmann::json& j, TowerProperty& p);
void to_json(nlohmann::json& j, const TowerProperty& p);
void from_json(const nlohmann::json& j, FireProperty& p);
void to_json(nlohmann::json& j, const FireProperty& p);
void from_json(const nlohmann::json& j, LaserFireProperty& p);
void to_json(nlohmann::json& j, const LaserFireProperty& p);

}  // namespace slingball
