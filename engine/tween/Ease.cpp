/*
 * Maps linear progress to eased progress and converts curves to and from their names. EvaluateEase
 * depends on its arguments alone, while both name lookups walk the table kNames from the front.
 * EaseFromName folds the request and the table's names in the same way before comparing, so
 * spelling variants meet.
 */
#include "engine/tween/Ease.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct EaseNameEntry {
    Ease ease;
    const char* name;
};

// A curve added to the enum needs a row here too: without one EaseFromName cannot find it and
// EaseName answers "Unset".
constexpr EaseNameEntry kNames[] = {
    {Ease::Unset, "Unset"},       {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},   {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},   {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"}, {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},   {Ease::InOutBack, "InOutBack"},
};

// Spaces are dropped as well, so "In-Out Sine" becomes "inoutsine". The cast to unsigned char is
// needed because tolower is undefined for negative char values.
std::string Folded(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

float EvaluateEase(Ease ease, float t, float s) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InBack:
            // Dips below 0 first: with s = 1.70158, t = 0.5 gives 0.25 * (1.35079 - 1.70158),
            // about -0.088.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            float k = s * 1.525f;
            // u runs over 0..2, one unit for each half. At u = 1 the second half gives 0.5 * (-1 +
            // 2) = 0.5, where the first half ends.
            float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
            u -= 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
    }
    // Reached only by a value outside the enumerators, which then runs linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    std::string folded = Folded(name);
    for (const EaseNameEntry& entry : kNames)
        if (Folded(entry.name) == folded) return entry.ease;
    return std::nullopt;
}

const char* EaseName(Ease ease) {
    for (const EaseNameEntry& entry : kNames)
        if (entry.ease == ease) return entry.name;
    return "Unset";
}

}  // namespace engine
