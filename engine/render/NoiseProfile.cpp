#include "engine/render/NoiseProfile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"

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

bool ReadNonNegative(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        error = std::string("'") + key + "' is missing";
        return false;
    }
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
        error = std::string("'") + key + "' must be a number of at least 0";
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

std::shared_ptr<NoiseProfile> NoiseProfile::Parse(const std::string& text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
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
