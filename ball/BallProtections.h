#pragma once

namespace slingball {

// What the skill followers offer the ball against its hazards. A follower component implements
// the interface of its protection; the ball looks for it among the components of the follower's
// object ("SkillLifeAdd", "SkillImmuneThorn", "SkillFlyInWater" under the follower container)
// and plays without that protection when none is there.
//
// Each Can… answers whether the protection is available now; the matching use is called only
// after a true answer.

// Extra lives: each use spends one.
class ExtraLifeSource {
public:
    virtual ~ExtraLifeSource() = default;
    virtual bool CanLifeAdd() = 0;
    virtual void LifeAdd() = 0;
};

// Thorn immunity: lasts as long as the skill is owned; a use only shows the follower's hint.
class ThornImmunitySource {
public:
    virtual ~ThornImmunitySource() = default;
    virtual bool CanImmuneThorn() = 0;
    virtual void ImmnueThorn() = 0;
};

// Water immunity: lasts as long as the skill is owned; a use only shows the follower's hint.
class WaterImmunitySource {
public:
    virtual ~WaterImmunitySource() = default;
    virtual bool CanImmuneWater() = 0;
    virtual void ImmnueWater() = 0;
};

}  // namespace slingball
