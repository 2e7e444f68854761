/*
 * Converts physics materials between JSON and objects, for asset files and for component fields.
 * Inline field objects and whole files both pass through FromJson, so the same checks apply to
 * each. A field holding a path instead asks Resources, which LoadMaterial is registered with.
 */
#include "engine/physics/PhysicsMaterial2D.h"

#include <cmath>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"

namespace engine {

// Parses into a local, so a failure leaves `out` untouched. A missing key takes the class default,
// not the old value in `out`: {"friction": 0.2} yields bounciness 0.
bool PhysicsMaterial2D::FromJson(const nlohmann::json& j, PhysicsMaterial2D& out,
                                 std::string& error) {
    if (!j.is_object()) {
        error = "a material must be an object with 'friction' and 'bounciness'";
        return false;
    }
    PhysicsMaterial2D m;
    for (auto [key, target] : {std::pair{"friction", &m.friction}, {"bounciness", &m.bounciness}}) {
        if (!j.contains(key)) continue;
        const auto& v = j.at(key);
        if (!ReadJsonNumber(v, *target, error) || *target < 0) {
            error = std::string("'") + key + "' must be a finite number not below 0";
            return false;
        }
    }
    // Copies just the two numbers, keeping the Asset part of `out`, such as its path.
    out.friction = m.friction;
    out.bounciness = m.bounciness;
    return true;
}

bool FieldCodec<std::shared_ptr<PhysicsMaterial2D>>::Read(std::shared_ptr<PhysicsMaterial2D>& out,
                                                          const nlohmann::json& j,
                                                          FieldReadContext&, std::string& error) {
    // Null and "" both succeed as "no material"; Write emits null for that.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = nullptr;
        return true;
    }
    if (j.is_object()) {
        // Each inline object makes its own material, shared with no other field.
        auto m = std::make_shared<PhysicsMaterial2D>();
        if (!PhysicsMaterial2D::FromJson(j, *m, error)) return false;
        out = std::move(m);
        return true;
    }
    if (!j.is_string()) {
        error = "expected a material path or an inline material object";
        return false;
    }
    out = Resources::Load<PhysicsMaterial2D>(j.get<std::string>());
    if (!out) {
        error = "material '" + j.get<std::string>() + "' not found";
        return false;
    }
    return true;
}

nlohmann::json FieldCodec<std::shared_ptr<PhysicsMaterial2D>>::Write(
    const std::shared_ptr<PhysicsMaterial2D>& m) {
    // A material with a path is written as that path, so reading it back goes through Resources
    // again; one without is written by value.
    if (!m) return nullptr;
    if (!m->Path().empty()) return m->Path();
    return {{"friction", m->friction}, {"bounciness", m->bounciness}};
}

namespace {

std::shared_ptr<Asset> LoadMaterial(const std::filesystem::path& file, std::string_view,
                                    std::string& error) {
    nlohmann::json j = ReadJsonFile(file, error);
    if (j.is_discarded()) return nullptr;
    auto m = std::make_shared<PhysicsMaterial2D>();
    if (!PhysicsMaterial2D::FromJson(j, *m, error)) return nullptr;
    return m;
}

// Exists for its constructor, which registers the loader during static initialization.
struct MaterialLoader {
    MaterialLoader() {
        Resources::RegisterLoader(typeid(PhysicsMaterial2D), ".physicsMaterial2D.json",
                                  LoadMaterial);
    }
} const kMaterialLoader;

}  // namespace
}  // namespace engine
