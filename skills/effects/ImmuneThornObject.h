#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The thorn guard on the ball: exactly one of its children "shield1" … "shield4" is shown, the
// one of the ImmuneThorn skill's level (none at 0). It only shows the immunity; the thorn
// follower and the ball decide it.
class ImmuneThornObject : public engine::Component {
public:
    static constexpr float COOL_DOWN_TIME = 3.0f;

    engine::Ref<engine::GameObject> followGo;
    int maxShield = 0;
    int currentShield = 0;
    float coolTime = 0;
    std::array<engine::Ref<engine::GameObject>, 4> shieldList;

    void SetFollowObject(engine::GameObject* go);
    bool CanImmuneThorn() const { return maxShield > 0; }
    // Refreshes the shown child.
    void ImmnueThorn();
    void ApplySkillLevel();

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace slingball
