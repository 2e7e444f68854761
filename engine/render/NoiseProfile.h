#pragma once

#include <memory>
#include <string>

#include "engine/assets/Resources.h"

namespace engine {

// A camera shake: how far (world units) and how fast (cycles per second) the camera wanders
// about its place. Loaded from "X.noise.json": {"amplitude": 0.3, "frequency": 8}.
class NoiseProfile : public Asset {
public:
    float amplitude = 0;
    float frequency = 1;

    static std::shared_ptr<NoiseProfile> Parse(const std::string& text, std::string& error);
};

}  // namespace engine
