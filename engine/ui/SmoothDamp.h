#pragma once

#include <limits>

namespace engine {

// Moves `current` toward `target` like a critically damped spring that takes about
// `smoothTime` seconds; `velocity` carries the speed from call to call. Never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace engine
