/*
 * Turns a running phase into a smooth two-axis offset. Update advances mPhase by unscaled time and
 * frequency, and Offset samples Noise1D there without changing any state.
 */
#include "engine/render/CameraNoise.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A gradient in [-1, 1] for lattice point i of stream `seed` (an integer hash).
float Gradient(int64_t i, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits are scaled: 0 gives -1 and 0x7FFFFF gives 0.
    return (h & 0xFFFFFF) / float(0x7FFFFF) - 1.f;
}

// One-dimensional gradient noise: smooth, zero at every integer, within [-1, 1].
float Noise1D(double x, uint32_t seed) {
    double cell = std::floor(x);
    float f = static_cast<float>(x - cell);
    int64_t i = static_cast<int64_t>(cell);
    float a = Gradient(i, seed) * f;
    float b = Gradient(i + 1, seed) * (f - 1.f);
    // The fade curve has no slope at either end, so neighbouring cells join smoothly. At f = 0.5,
    // t is 0.5 and the result is half the difference of the two gradients.
    float t = f * f * f * (f * (f * 6.f - 15.f) + 10.f);
    return std::clamp(2.f * (a + (b - a) * t), -1.f, 1.f);
}

}  // namespace

static const ComponentRegistration<CameraNoise> kCameraNoise("CameraNoise", [](auto& t) {
    t.Field("profile", &CameraNoise::profile);
    t.Field("amplitudeGain", &CameraNoise::amplitudeGain);
    t.Field("frequencyGain", &CameraNoise::frequencyGain);
});

void CameraNoise::Update() {
    // Adding up the phase lets the frequency change without a jump in the offset.
    if (profile)
        mPhase +=
            static_cast<double>(Time::unscaledDeltaTime()) * profile->frequency * frequencyGain;
}

Vector2 CameraNoise::Offset() const {
    if (!profile || !isActiveAndEnabled()) return {0, 0};
    float amplitude = profile->amplitude * amplitudeGain;
    // The noise is zero at whole numbers; the half-step shift keeps both axes from resting there
    // together.
    return {amplitude * Noise1D(mPhase, 17), amplitude * Noise1D(mPhase + 0.5, 91)};
}

}  // namespace engine
