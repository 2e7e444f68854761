/*
 * Fires bullets by itself at objects near the follower, using its icons as ammunition. Firing
 * moves an icon from freeBullets to mReloading, and Reload brings it back after a delay. Update
 * searches for a target only while an icon is loaded and the level is not starting, finished or
 * paused. An object once fired at stays in shotTargets and is skipped by later searches.
 */
#include "skills/follow/BulletFollow.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/GameManager.h"
#include "skills/effects/BulletObject.h"

namespace slingball {

static const engine::ComponentRegistration<BulletFollow> kBulletFollow("BulletFollow", [](auto& t) {
    t.template Base<SkillFollowBase>();
    // Fire schedules this method by its name through Invoke, so the name here and the one there
    // must match.
    t.Method("Reload", &BulletFollow::Reload);
});

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsBullet(BulletObject::kTemplate,
                                                                     "BulletFollow");

void BulletFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    if (!haveTheSkill) return;
    ShowSelf(true);
    ShowNumbered("bullet", skillLevel);
    // One new loaded icon per change of level: a jump of two levels adds only the new icon.
    if (skillLevel != lastLevel) {
        // lastLevel starts at 0, so a first change to level 1 loads "bullet1". Another notice at
        // the same level loads nothing more.
        if (engine::GameObject* icon = Child("bullet" + std::to_string(skillLevel)))
            freeBullets.emplace_back(icon);
        lastLevel = skillLevel;
    }
}

void BulletFollow::Update() {
    if (freeBullets.empty()) return;
    GameManager* gm = GameManager::Instance();
    if (gm && (gm->CheckLevelStartFinish() || gm->CheckLevelFinish() || gm->IsPause())) return;
    if (engine::GameObject* target = FindTarget()) Fire(target);
}

bool BulletFollow::WasShot(const engine::GameObject* go) const {
    for (const auto& shot : shotTargets)
        if (shot.Get() == go) return true;
    return false;
}

engine::GameObject* BulletFollow::FindTarget() const {
    // Walls belong in the mask so that the cast below can be stopped by them. They turn up as
    // candidates too, and the tag test rejects them.
    const uint32_t layers = engine::ProjectSettings::GetMask({"Wall", "Target", "BulletCannon"});
    const engine::Vector3 here3 = transform()->position();
    const engine::Vector2 here{here3.x, here3.y};
    for (engine::Collider2D* candidate :
         engine::Physics2D::OverlapCircleAll(here, kSearchRadius, layers)) {
        engine::GameObject* go = candidate->gameObject();
        if (!go || WasShot(go)) continue;
        const engine::Vector3 there = candidate->transform()->position();
        engine::Vector2 toward = engine::Vector2{there.x, there.y} - here;
        // A candidate at the follower's own position gives no direction, and a zero vector cannot
        // be normalised.
        if (glm::length(toward) < 1e-6f) continue;
        toward = glm::normalize(toward);
        // The first collider on the way must be the candidate itself: a wall in between hides it.
        engine::RaycastHit2D hit =
            engine::Physics2D::CircleCast(here, kCastRadius, toward, kSearchRadius, layers);
        // The first candidate to pass is taken, in the order the overlap query lists them;
        // distances are not compared.
        if (hit.collider == candidate && !go->CompareTag("Wall")) return go;
    }
    return nullptr;
}

void BulletFollow::Fire(engine::GameObject* target) {
    engine::Ref<engine::GameObject> icon = freeBullets.front();
    freeBullets.erase(freeBullets.begin());
    shotTargets.emplace_back(target);
    // An icon whose object has gone leaves the list here, without a bullet or a reload.
    if (!icon) return;
    // Each shot adds one queue entry and one timer of the same length. The timers therefore end in
    // firing order, and Reload can take the front entry without being told which icon is due.
    mReloading.push_back(icon);
    Invoke("Reload", kReloadSeconds);
    engine::GameObject* bullet = SpawnInLevel(BulletObject::kTemplate, transform()->position(),
                                              engine::Quaternion(1, 0, 0, 0));
    if (auto* shot = bullet ? bullet->GetComponent<BulletObject>() : nullptr)
        shot->SetTarget(target);
}

void BulletFollow::Reload() {
    if (mReloading.empty()) return;
    engine::Ref<engine::GameObject> icon = mReloading.front();
    mReloading.pop_front();
    // An icon destroyed during its reload is dropped and does not return to the loaded ones.
    if (engine::GameObject* go = icon.Get()) {
        freeBullets.push_back(icon);
        go->SetActive(true);
    }
}

}  // namespace slingball
