#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Resources.h"

namespace engine {

struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };
    std::string name;
    Type type = Type::Float;
    float defaultValue = 0;  // bools and triggers as 0 / 1
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    int parameter = -1;
    Mode mode = Mode::If;
    float threshold = 0;
};

// A switch to state `to` (at its start) from state `from`, or from any state (-1), once every
// condition holds — and, with an exit time, once the present state has run that fraction of its
// length. Triggers it tests are used up. The switch is immediate (no blending).
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none plays nothing, length 0
    float speed = 1;
    std::optional<bool> loop;  // overrides the clip's

    bool Loops() const { return loop.value_or(clip && clip->loop) && Length() > 0; }
    float Length() const { return clip ? clip->length : 0.f; }
};

// A controller asset ("X.controller.json"):
//   {"defaultState": "box@Idle",
//    "states": [{"name": "box@Idle", "clip": "Animations/box/Idle", "speed": 1, "loop": true},
//               {"name": "box@Hit", "clip": {inline clip}}],
//    "parameters": [{"name": "Jump", "type": "trigger"}, {"name": "Speed", "type": "float",
//    "default": 0}], "transitions": [{"from": "any", "to": "box@Hit", "conditions": [{"parameter":
//    "Jump"}]},
//                    {"from": "box@Hit", "to": "box@Idle", "hasExitTime": true, "exitTime": 1}]}
// A state's clip is an asset path or an inline clip. Condition modes: "if" (the default),
// "ifNot", "greater", "less", "equals", "notEqual" with a "threshold". The default state is the
// first one unless named. Bad states, parameters and transitions are reported and left out.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j,
                                                        std::string_view source,
                                                        std::string& error);
};

}  // namespace engine
