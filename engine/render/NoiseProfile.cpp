/*
 * Turns a JSON text holding two numbers into a shared NoiseProfile, and registers that reading
 * with Resources for ".noise.json" while static objects are being constructed. The loader reads
 * the file and hands its text to Parse; a failure in either step comes back as a null pointer with
 * the reason in the error string.
 */
#include "engine/render/NoiseProfile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadNoiseAsset(const std::filesystem::path& file, std::string_view,
                                      std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    return text ? NoiseProfile::Parse(*text, error) : nullptr;
}

struct NoiseLoaders {
    NoiseLoaders() {
        Resources::RegisterLoader(typeid(NoiseProfile), ".noise.json", LoadNoiseAsset);
    }
} const kNoiseLoaders;

// A missing key is an error of its own, so the defaults of the class do not stand in for one.
bool ReadNonNegative(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        error = std::string("'") + key + "' is missing";
        return false;
    }
    // The sign is tested after the number is read into `out`, so a caller drops `out` on failure,
    // as Parse does by returning null.
    if (!ReadJsonNumber(*it, out, error) || out < 0) {
        error = std::string("'") + key + "' must be a number of at least 0";
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<NoiseProfile> NoiseProfile::Parse(const std::string& text, std::string& error) {
    std::optional<nlohmann::json> parsed = ParseJson(text, error);
    if (!parsed) return nullptr;
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto profile = std::make_shared<NoiseProfile>();
    if (!ReadNonNegative(j, "amplitude", profile->amplitude, error) ||
        !ReadNonNegative(j, "frequency", profile->frequency, error))
        return nullptr;
    return profile;
}

}  // namespace engine
