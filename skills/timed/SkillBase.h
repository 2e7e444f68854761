#pragma once

#include "engine/core/Component.h"

namespace slingball {

// A timed skill: a component with two time values and a level. OnEnter runs when its object
// first becomes active, OnExit when the component is destroyed; SkillChange tells it its level.
class SkillBase : public engine::Component {
public:
    float IntervalTime = 1;
    float WaitTime = 1;
    int SkillLevel = 0;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    // Stores the level; members then set their values for it.
    virtual void SkillChange(int skillLevel);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace slingball
