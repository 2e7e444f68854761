#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// Surface properties of a collider: friction and bounciness (restitution). When two colliders
// touch, their frictions combine as the geometric mean and their bounciness as the larger one.
// Asset files are "<path>.physicsMaterial2D.json": {"friction": 0.4, "bounciness": 0}.
class PhysicsMaterial2D : public Asset {
public:
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.f;

    PhysicsMaterial2D() = default;
    PhysicsMaterial2D(float friction, float bounciness)
        : friction(friction), bounciness(bounciness) {}

    float friction = kDefaultFriction;
    float bounciness = kDefaultBounciness;

    // Reads {"friction", "bounciness"}; both must be finite and not negative. Returns false with
    // `error` set otherwise.
    static bool FromJson(const nlohmann::json& j, PhysicsMaterial2D& out, std::string& error);
};

// A material field is the path of a material asset, or the material itself inline:
// "sharedMaterial": "Physics/Bouncy" or "sharedMaterial": {"friction": 0, "bounciness": 1}.
template <>
struct FieldCodec<std::shared_ptr<PhysicsMaterial2D>> {
    static bool Read(std::shared_ptr<PhysicsMaterial2D>& out, const nlohmann::json& j,
                     FieldReadContext&, std::string& error);
    static nlohmann::json Write(const std::shared_ptr<PhysicsMaterial2D>& m);
    static void Remap(std::shared_ptr<PhysicsMaterial2D>&, const RefRemap&) {}
};

}  // namespace engine
