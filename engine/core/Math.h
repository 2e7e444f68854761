#pragma once

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

// Colour with components in 0..1 (r, g, b, a).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

// The colour `t` of the way from `a` to `b`, channel by channel (`t` is not clamped).
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual order for a
// left-to-right 2D game whose only real rotation is about z).
Quaternion QuaternionFromEuler(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360).
Vector3 EulerFromQuaternion(const Quaternion& q);
// A rotation of `degrees` about the z axis.
inline Quaternion QuaternionFromZ(float degrees) {
    return glm::angleAxis(degrees * kDeg2Rad, Vector3(0, 0, 1));
}

}  // namespace engine
