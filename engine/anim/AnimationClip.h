#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/core/MethodArg.h"

namespace engine {

// What an animation track drives on the object at its path.
enum class AnimatedProperty {
    LocalPosition,     // [x, y(, z)], or one number with ".x" / ".y" / ".z"
    LocalScale,        // the same
    LocalEulerAngles,  // degrees, the same
    Color,             // [r, g, b(, a)] or "#RRGGBB(AA)", or one number with ".r" ... ".a";
                       // every ColorTarget on the object
    Alpha,             // a number; every ColorTarget on the object
    Active,            // true / false: the object's own active flag (step)
    Sprite,            // the value of the "sprite" field of the object's renderer or image (step)
    FillAmount,        // a number: the "fillAmount" field of the object's image
};

// One keyframed track: numeric properties interpolate linearly between keys and hold the first
// and last key outside them; Active and Sprite hold each key until the next.
struct AnimationTrack {
    std::string path;  // "" is the animator's own object, else a child path "a/b"
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    int channel = -1;  // one axis or colour channel (0..3), or -1 for the whole value
    std::vector<float> times;
    std::vector<Vector4> values;         // numeric properties
    std::vector<nlohmann::json> frames;  // Sprite values, as the field reads them
    std::vector<bool> flags;             // Active values

    bool IsStep() const {
        return property == AnimatedProperty::Active || property == AnimatedProperty::Sprite;
    }
    Vector4 Sample(float t) const;
    // The key in force at `t` (the first before the first key).
    size_t KeyAt(float t) const;
};

// A call by method name at a time of the clip, to every component of the animator's object.
struct AnimationEvent {
    float time = 0;
    std::string function;
    MethodArg argument;
};

// A clip asset ("X.anim.json"):
//   {"length": 1.0, "loop": false,
//    "tracks": [{"path": "sprite", "property": "localPosition", "keys": [{"t": 0, "value": [0, 0,
//    0]}, ...]}], "events": [{"time": 0.5, "function": "OpenAniFinish"}, {"time": 1, "function":
//    "Hit", "int": 2}]}
// An event's argument is one of "string", "int" or "float". A bad track or event is reported
// (file, index, fault) and left out; the rest of the clip loads.
class AnimationClip : public Asset {
public:
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // by time; equal times keep their order in the file

    // Builds a clip; nullptr with `error` when the document is no clip at all. `source` names
    // the file in messages.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string_view source,
                                                   std::string& error);
};

}  // namespace engine
