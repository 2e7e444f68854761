/*
 * Drops a box at the follower's position on release while the shared list in SkillManager is below
 * the limit. This class only adds entries; DropBoxObject removes its own, which frees the place
 * for a later release.
 */
#include "skills/follow/DropBoxFollow.h"

#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "skills/SkillManager.h"
#include "skills/effects/DropBoxObject.h"

namespace slingball {

static const engine::ComponentRegistration<DropBoxFollow> kDropBoxFollow(
    "DropBoxFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsDropBox(DropBoxFollow::kDropBox,
                                                                      "DropBoxFollow");

void DropBoxFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    boxLimit = skillLevel;
}

void DropBoxFollow::UnTouch() {
    SkillFollowBase::UnTouch();
    SkillManager* skills = SkillManager::Instance();
    // At level 2 a third box is refused while two are listed. At level 0 even an empty list
    // returns, since 0 >= 0.
    if (!skills || static_cast<int>(skills->dropBoxObjectList.size()) >= boxLimit) return;
    engine::GameObject* box =
        SpawnInLevel(kDropBox, transform()->position(), engine::Quaternion(1, 0, 0, 0));
    if (!box) return;
    // A box counts towards the limit through this entry, so one without the component would not be
    // counted.
    if (auto* dropBox = box->GetComponent<DropBoxObject>())
        skills->dropBoxObjectList.emplace_back(dropBox);
    if (auto* animator = box->GetComponent<engine::Animator>()) animator->Play("BreakBox@Show");
}

}  // namespace slingball
