#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/NoiseProfile.h"

namespace engine {

// Shakes the virtual camera on the same object while it is live: the camera wanders by up to
// profile amplitude × amplitudeGain world units, profile frequency × frequencyGain times a
// second, in smooth noise. Without a profile, or disabled, it does nothing. Runs on unscaled
// time, so a shake reads the same in slow motion.
class CameraNoise : public Component {
public:
    std::shared_ptr<NoiseProfile> profile;
    float amplitudeGain = 1;
    float frequencyGain = 1;

    // The current offset from the camera's place (zero when idle).
    Vector2 Offset() const;

    void Update() override;

private:
    double mPhase = 0;
};

}  // namespace engine
