#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The aim shield in front of the ball (tagged "Shield"): shown only while the player aims,
// sized by the AimSheld skill's level (1.2, 1.5, 1.8, 2.2 at levels 1 to 4), turned with the
// aim-shield follower "SkillBallFollow/SkillAimSheld". Enemy bullets burst on its tag.
class AimSheldObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> followGo;
    int maxShield = 0;
    int currentShield = 0;
    bool isTouching = false;

    void SetFollowObject(engine::GameObject* go);
    bool CanProtect() const { return maxShield > 0; }
    void Protect() {}
    void ApplySkillLevel();
    // The aim starts (true: refilled and shown) or ends (false: hidden).
    void OnSkillTouch(bool isTouch);

    static float ScaleFor(int level);

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace slingball
