/*
 * Two followers that appear when a touch starts, turn with the aim and vanish when the touch ends.
 * Both call the base version of Touch and UnTouch before acting on haveTheSkill. The laser sight
 * also counts hits: Touch refills its budget and lights the beam, and both kinds of physics
 * contact spend it through SpendHit.
 */
#include "skills/follow/AimFollowers.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace slingball {

static const engine::ComponentRegistration<AimSheldFollow> kAimSheldFollow(
    "AimSheldFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });
static const engine::ComponentRegistration<AimlaserFollow> kAimlaserFollow(
    "AimlaserFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });

// ---- Aim shield -------------------------------------------------------------------------------

void AimSheldFollow::Touch() {
    SkillFollowBase::Touch();
    if (haveTheSkill) ShowSelf(true);
}

void AimSheldFollow::UnTouch() {
    SkillFollowBase::UnTouch();
    if (haveTheSkill) ShowSelf(false);
}

void AimSheldFollow::Update() {
    if (haveTheSkill && isTouching) TurnWithAim();
}

// ---- Laser sight ------------------------------------------------------------------------------

void AimlaserFollow::Awake() {
    laserGo = Child("laser");
    SkillFollowBase::Awake();
}

void AimlaserFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    // This refills the budget even in the middle of an aim.
    hitBudget = skillLevel;
    const bool inTable = skillLevel >= 1 && skillLevel <= 4;
    // A level outside 1 to 4 hides all four numbered children.
    for (int i = 1; i <= 4; ++i)
        TolvikUtils::SetActive(Child(std::to_string(i)), inTable && i == skillLevel);
}

void AimlaserFollow::Touch() {
    SkillFollowBase::Touch();
    if (!haveTheSkill) return;
    hitBudget = skillLevel;
    ShowSelf(true);
    if (!laserGo) laserGo = Child("laser");
    // The last hit of the previous aim may have switched the beam off, so each new aim turns it on
    // again.
    TolvikUtils::SetActive(laserGo.Get(), true);
}

void AimlaserFollow::UnTouch() {
    SkillFollowBase::UnTouch();
    if (haveTheSkill) ShowSelf(false);
}

void AimlaserFollow::Update() {
    if (isTouching) TurnWithAim();
}

void AimlaserFollow::OnTriggerEnter2D(engine::Collider2D& other) {
    SpendHit(other.gameObject());
}

void AimlaserFollow::OnCollisionEnter2D(engine::Collision2D& collision) {
    SpendHit(collision.gameObject());
}

void AimlaserFollow::SpendHit(const engine::GameObject* other) {
    if (!other || !(other->CompareTag("Target") || other->CompareTag("BulletCannon"))) return;
    // At level 2 the first hit finds a budget of 2 and leaves the beam on; the second finds 1 and
    // switches it off. Further contacts take the budget below 1, where it stays until the next
    // refill.
    if (hitBudget <= 1) TolvikUtils::SetActive(laserGo.Get(), false);
    --hitBudget;
}

}  // namespace slingball
