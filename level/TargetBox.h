#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "level/Target.h"
#include "skills/SkillType.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The box target. Hits with 2 and 1 lives left pay 2 and 5 coins (times the coin ratio) or, in a
// diamond level, 2 and 5 diamonds; its opening animation pays 50 coins × ratio or 100 diamonds
// in a burst around the box. At most one box hit counts per 0.1 s of real time, shared by all
// boxes ("targetboxcollider"). In a diamond level a box that is not a diamond box is replaced
// by "Entities/Prefabs/object/box2" before play. On a level that unlocks a skill the box holds
// the skill box ("skillbox"), shown when it opens.
class TargetBox : public Target {
public:
    static constexpr std::string_view kDiamondBoxTemplate = "Entities/Prefabs/object/box2";
    static constexpr std::string_view kHitCooldownKey = "targetboxcollider";
    static constexpr float kHitCooldown = 0.1f;

    bool isDiamondBox = false;
    bool isDiamondLevel = false;
    bool isSkillGetLevel = false;
    SkillType unlockSkillType = SkillType::None;
    engine::Ref<engine::GameObject> skillBoxGo;

    void Awake() override;
    void HitAni() override;
    void OpenAni() override;

    // Opening animation events.
    void SlowDown();
    void BoxShake();
    void StartShowCoinAni();
    void EndShowCoinAni();

    // Bursts: each coin / diamond first jumps out around the box, then on to the coin bar.
    void CoinFly(int coinNum, bool fast = false) override;
    void DiamondFly(int diamondNum, bool fast = false) override;

protected:
    bool AcceptHit() override;

private:
    void Burst(std::string_view templatePath, engine::GameObject* coinLayer,
               engine::GameObject* goal, int count, bool fast, bool diamond);
};

}  // namespace slingball
