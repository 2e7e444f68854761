#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

// A value drawn uniformly between min and max for each particle. In JSON a number (both ends)
// or [min, max].
struct FloatRange {
    float min = 0;
    float max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    // The value at `t` in 0..1 between the ends.
    float At(float t) const { return min + (max - min) * t; }
};

// A colour that changes over 0..1 (a particle's life): keys in time order, linear between them,
// the end keys held beyond. No keys means white. In JSON [{"t": 0, "color": [r, g, b, a]}, ...].
struct Gradient {
    struct Key {
        float t = 0;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};

// A number of particles emitted at once, `time` seconds into each cycle. {"time": 0, "count": 30}
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

void from_json(const nlohmann::json& j, FloatRange& r);
void to_json(nlohmann::json& j, const FloatRange& r);
void from_json(const nlohmann::json& j, Gradient& g);
void to_json(nlohmann::json& j, const Gradient& g);
void from_json(const nlohmann::json& j, ParticleBurst& b);
void to_json(nlohmann::json& j, const ParticleBurst& b);

}  // namespace engine
