#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene: positional sources are attenuated by their distance to the first
// enabled listener. Without any listener sounds still play, unattenuated.
class AudioListener : public Component {
public:
    // The master volume (0..1) applied to every source; process-wide.
    static inline float volume = 1;

    // The listener in use, or null.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
