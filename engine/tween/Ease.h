#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves of tweens. `Unset` stands for the default: OutQuad for tweens, Linear for
// sequences.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
};

// The usual overshoot of the Back curves.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;

// The eased progress for `t` in 0..1: 0 at 0 and 1 at 1; Back curves leave 0..1 in between.
// `Unset` evaluates as OutQuad.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultEaseOvershoot);

// The curve of a name such as "OutBack", "InOutSine" or "Linear" (case-insensitive,
// "-" and "_" ignored); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace engine
