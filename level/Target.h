#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class Animator;
class BoxCollider2D;
}  // namespace engine

namespace slingball {

// Something that must be destroyed to finish a sub level. It has `lifeNum` lives; the ball,
// missiles, player bullets, shock waves and other targets take them with Hit. The last life
// opens it: its collider goes off, it counts as down (GameManager::DestroyTargetNoAni) and its
// opening animation runs; the end of that animation (OpenAniFinish) removes it from the
// level's count (GameManager::DestroyTarget), once.
//
// While the ball flies out of a cannon, or the player owns the Through skill, the target is a
// trigger the ball passes through (with a short slow-motion punch); otherwise it is solid.
class Target : public ItemBase {
public:
    static constexpr std::string_view kSuccessText = "UI/Prefabs/SuccessText";
    static constexpr std::string_view kSuccessParticles = "UI/Prefabs/SuccessParticlePanel";

    int lifeNum = 1;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::BoxCollider2D> collider2d;
    bool haveSkillThrough = false;
    bool isBallInCannon = false;
    bool isDestroy = false;

    // Takes one hit from something tagged `hitTag` (the one way a target loses a life).
    void Hit(std::string hitTag = "Ball");

    // Standing hit / opening; the base plays nothing.
    virtual void HitAni() {}
    virtual void OpenAni() {}
    // End of the opening animation: reports the removal once.
    virtual void OpenAniFinish();

    // The collider is a trigger exactly while the ball is in a cannon or Through is owned.
    void SetIsTrigger();
    void OnSkillChange();

    void OnBallCannonStart() override;
    void OnBallCannonEnd() override;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Tags whose contacts hit a target.
    static bool IsHitTag(std::string_view tag);

protected:
    // Whether this hit is taken at all (boxes debounce here).
    virtual bool AcceptHit() { return true; }
    // Lives one hit takes.
    virtual int HitDamage() const { return 1; }

private:
    void ShowSuccess();
};

}  // namespace slingball
