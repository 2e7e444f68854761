#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "skills/follow/SkillFollowBase.h"

namespace engine {
class GameObject;
}

namespace slingball {

// "SkillMissile": the missile pods. Of its children "level1" … "level4" only the level's is
// shown (the launcher). While owned it is shown during the aim, turning with it; the release
// hides it and fires n missiles, one from each of the launcher's points "Missile"+1 … +n.
class MissileFollow : public SkillFollowBase {
public:
    static constexpr std::string_view kMissile = "Entities/Prefabs/object/tool/realObject/Missile";
    engine::Ref<engine::GameObject> launcher;  // "level"+n

    void SkillChange() override;
    void Touch() override;
    void UnTouch() override;
    void Update() override;
    SkillType GetSkillType() const override { return SkillType::Missile; }
};

// "SkillBoomerang": turns with the aim; the release throws n boomerangs from the launcher (its
// child named the level, "1" … "4"), one from each point "pos"+1 … +n, each leaving along the
// aim turned by its point's own angle.
class BoomerangFollow : public SkillFollowBase {
public:
    static constexpr std::string_view kBoomerang =
        "Entities/Prefabs/object/tool/realObject/Boomerang";
    engine::Ref<engine::GameObject> launcher;

    void SkillChange() override;
    void UnTouch() override;
    void Update() override;
    SkillType GetSkillType() const override { return SkillType::Boomerang; }
};

// "SkillLaser": while owned its "handle" shows during the aim, turning with it; the release
// hides it and fires a laser beam from the follower along the aim.
class LaserFollow : public SkillFollowBase {
public:
    static constexpr std::string_view kLaser = "Entities/Prefabs/object/tool/realObject/Laser";
    engine::Ref<engine::GameObject> handle;

    void Awake() override;
    void Touch() override;
    void UnTouch() override;
    void Update() override;
    SkillType GetSkillType() const override { return SkillType::Laser; }
};

}  // namespace slingball
