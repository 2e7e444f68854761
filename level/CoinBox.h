#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class Animator;
class BoxCollider2D;
}  // namespace engine

namespace slingball {

// A chest in the level, opened by the ball, missiles, player bullets and shock waves: pays 10
// coins × the coin ratio, or 10 diamonds in a diamond level (its "diamond" icon shown there).
// One box opening counts per 0.5 s of real time, shared with the skill boxes ("SkillBoxHit").
// While the ball flies out of a cannon it is a trigger.
class CoinBox : public ItemBase {
public:
    static constexpr std::string_view kOpenCooldownKey = "SkillBoxHit";
    static constexpr float kOpenCooldown = 0.5f;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::BoxCollider2D> boxCollider2d;
    bool isDiamondLevel = false;

    void Awake() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnBallCannonStart() override;
    void OnBallCannonEnd() override;
    // Opens the box and pays.
    void Hit();

    // Tags that open coin boxes and skill boxes.
    static bool IsOpenTag(std::string_view tag);

private:
    void Touch(engine::GameObject* other);
};

}  // namespace slingball
