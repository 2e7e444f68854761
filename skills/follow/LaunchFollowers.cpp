/*
 * Fires missiles, boomerangs and laser beams when the player ends an aim. SkillChange picks the
 * launcher child that fits the level, Update turns the follower during the aim, and UnTouch spawns
 * copies of the projectile template under the current level. Each override calls the base first,
 * so isTouching, haveTheSkill and skillLevel are current when the rest of the method reads them.
 */
#include "skills/follow/LaunchFollowers.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace slingball {

static const engine::ComponentRegistration<MissileFollow> kMissileFollow(
    "MissileFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });
static const engine::ComponentRegistration<BoomerangFollow> kBoomerangFollow(
    "BoomerangFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });
static const engine::ComponentRegistration<LaserFollow> kLaserFollow("LaserFollow", [](auto& t) {
    t.template Base<SkillFollowBase>();
});

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsMissile(MissileFollow::kMissile,
                                                                      "MissileFollow");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsBoomerang(BoomerangFollow::kBoomerang,
                                                                        "BoomerangFollow");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsLaser(LaserFollow::kLaser,
                                                                    "LaserFollow");

namespace {

// A copy of `path` under the current level, placed as `point` (world position and rotation)
// with the point's local scale.
void SpawnAt(std::string_view path, const engine::Transform& point,
             const engine::Quaternion& rotation) {
    // No copy comes back when there is no current level, so the scale is set only on a real one.
    if (engine::GameObject* copy = SkillFollowBase::SpawnInLevel(path, point.position(), rotation))
        copy->transform()->SetLocalScale(point.localScale());
}

}  // namespace

// ---- Missiles ---------------------------------------------------------------------------------

void MissileFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    ShowOnlyNumbered("level", skillLevel, 4);
    // At level 0 the call above switches nothing and the name sought here is "level0"; UnTouch
    // therefore checks the launcher before using it.
    launcher = Child("level" + std::to_string(skillLevel));
}

void MissileFollow::Touch() {
    SkillFollowBase::Touch();
    // The pods are shown for the aim only when owned; UnTouch hides them again.
    if (haveTheSkill) ShowSelf(true);
}

void MissileFollow::UnTouch() {
    SkillFollowBase::UnTouch();
    if (!haveTheSkill) return;
    // Hiding only deactivates the object, so the launch points below it can still be read for the
    // spawns that follow.
    ShowSelf(false);
    engine::GameObject* pods = launcher.Get();
    // With level 3 this looks for "Missile1" to "Missile3" inside "level3" and fires from each one
    // found. Without a launcher the loop ends at once.
    for (int i = 1; pods && i <= skillLevel; ++i)
        if (engine::GameObject* point =
                TolvikUtils::FindObjectByName(pods, "Missile" + std::to_string(i)))
            SpawnAt(kMissile, *point->transform(), point->transform()->rotation());
}

void MissileFollow::Update() {
    if (isTouching) TurnWithAim();
}

// ---- Boomerangs -------------------------------------------------------------------------------

void BoomerangFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    // Cleared when the skill is not owned or the level is 0, which makes UnTouch throw nothing.
    launcher = haveTheSkill && skillLevel > 0 ? Child(std::to_string(skillLevel)) : nullptr;
}

void BoomerangFollow::UnTouch() {
    SkillFollowBase::UnTouch();
    engine::GameObject* points = launcher.Get();
    if (!haveTheSkill || !points) return;
    for (int i = 1; i <= skillLevel; ++i) {
        engine::GameObject* point =
            TolvikUtils::FindObjectByName(points, "pos" + std::to_string(i));
        // A missing point costs only its own boomerang; the others still fly.
        if (!point) continue;
        // The boomerang flies along (90 − its own angle): the point's angle negated.
        const engine::Vector3 euler = point->transform()->eulerAngles();
        // A point at 30 degrees gives the boomerang the angle -30, so it flies along 90 - (-30) =
        // 120 degrees.
        SpawnAt(kBoomerang, *point->transform(), engine::QuaternionFromEuler(-euler));
    }
}

void BoomerangFollow::Update() {
    if (isTouching) TurnWithAim();
}

// ---- Laser ------------------------------------------------------------------------------------

void LaserFollow::Awake() {
    handle = Child("handle");
    SkillFollowBase::Awake();
}

void LaserFollow::Touch() {
    SkillFollowBase::Touch();
    if (!haveTheSkill) return;
    // Looks the handle up again if the search in Awake gave none.
    if (!handle) handle = Child("handle");
    TolvikUtils::SetActive(handle.Get(), true);
}

void LaserFollow::UnTouch() {
    SkillFollowBase::UnTouch();
    if (!haveTheSkill) return;
    TolvikUtils::SetActive(handle.Get(), false);
    // The beam takes its rotation from the aim itself, not from the follower's transform: an aim
    // angle of 20 gives a rotation of -20 about z.
    SpawnInLevel(kLaser, transform()->position(), engine::QuaternionFromZ(-AimAngle()));
}

void LaserFollow::Update() {
    // Unlike the missile and boomerang followers, this one turns only when the skill is owned.
    if (haveTheSkill && isTouching) TurnWithAim();
}

}  // namespace slingball
