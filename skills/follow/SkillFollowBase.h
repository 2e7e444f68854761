#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "skills/SkillType.h"

namespace engine {
class GameObject;
}

namespace slingball {

// One skill's companion on the ball, a child of the follower container (SkillFollow). The
// container passes on the aim's start and end and every skill change; the follower keeps its
// skill's effective level and whether the skill has been owned since it was created.
//
// A follower shows or hides itself by activating its own object; an inactive follower still
// hears SkillChange, Touch and UnTouch, but runs no frame step and no contacts.
class SkillFollowBase : public engine::Component {
public:
    // The skill has been owned at some time since creation; never cleared once set.
    bool haveTheSkill = false;
    // The skill's effective level (own levels plus the worn items' extras).
    int skillLevel = 0;
    // The player is aiming now.
    bool isTouching = false;

    // The aim starts / ends (release or cancel). Overrides call the base first.
    virtual void Touch();
    virtual void UnTouch();
    // Re-reads the skill: haveTheSkill set once the skill is owned, skillLevel updated.
    virtual void SkillChange();
    // The skill the follower shows.
    virtual SkillType GetSkillType() const = 0;

    // Runs SkillChange once; followers that replace it are brought up to date by the
    // container's first call.
    void Awake() override;

    // θ of the current aim: SkillManager.AimToAngle's angle about the screen axis, in degrees;
    // the aim points at (90 − θ) degrees.
    static float AimAngle();
    // The level's root "Game/currentLevel", where effect objects are spawned; none between
    // levels.
    static engine::GameObject* CurrentLevel();
    // A copy of the template at `path` under the current level (none when either is missing).
    static engine::GameObject* SpawnInLevel(std::string_view path, const engine::Vector3& position,
                                            const engine::Quaternion& rotation);

protected:
    // Shows or hides this follower's own object.
    void ShowSelf(bool shown);
    // Turns the follower with the aim: rotation (0, 0, −θ).
    void TurnWithAim();
    // Shows the children prefix+1 … prefix+n (never hides one).
    void ShowNumbered(std::string_view prefix, int n);
    // Of the children prefix+1 … prefix+count only prefix+n is shown; a level outside 1 to
    // count leaves them as they are.
    void ShowOnlyNumbered(std::string_view prefix, int n, int count);
    engine::GameObject* Child(std::string_view name) const;
};

}  // namespace slingball
