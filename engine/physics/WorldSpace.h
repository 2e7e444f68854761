#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// Values as the physics world hands them to Box2D (internal to engine/physics): conversions,
// the world's size limit, and the signature that tells when a transform chain may have moved.
namespace engine::world_space {

// Coordinates beyond this are refused: Box2D loses precision long before, and such values come
// from broken data.
constexpr float kMaxCoordinate = 100000.f;

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline bool ValidPoint(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

// The rotation of `t` about z, in radians.
inline float AngleOf(const Transform& t) {
    Vector3 r = t.rotation() * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

// Changes whenever the placement of `t` relative to `stop` (exclusive; null: the world) may
// have changed: versions only grow, and a new parent shows as a new chain.
inline uint64_t ChainSignature(const Transform* t, const Transform* stop) {
    auto mix = [](uint64_t h, uint64_t v) {
        return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    };
    uint64_t h = 1469598103934665603ULL;
    for (; t && t != stop; t = t->parent())
        h = mix(mix(h, reinterpret_cast<uintptr_t>(t)), t->Version());
    return h;
}

// Changes whenever the placement of `t` relative to `stop` (exclusive) changes in value: it
// hashes the bits of every local position, rotation and scale on the way up, and whose they are.
inline uint64_t RelativePose(const Transform* t, const Transform* stop) {
    auto mix = [](uint64_t h, const void* data, size_t size) {
        for (size_t i = 0; i < size; i += sizeof(uint32_t)) {
            uint32_t word;
            std::memcpy(&word, static_cast<const unsigned char*>(data) + i, sizeof word);
            h = (h ^ word) * 0x100000001b3ULL;
        }
        return h;
    };
    uint64_t h = 1469598103934665603ULL;
    for (; t && t != stop; t = t->parent()) {
        h = mix(h, &t, sizeof t);
        h = mix(h, &t->localPosition(), sizeof(Vector3));
        h = mix(h, &t->localRotation(), sizeof(Quaternion));
        h = mix(h, &t->localScale(), sizeof(Vector3));
    }
    return h;
}

}  // namespace engine::world_space
