#include "core/QxPrefs.h"

#include <optional>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Log.h"

namespace slingball {

nlohmann::json& QxPrefs::Root() {
    static nlohmann::json sJsonRoot = nlohmann::json::object();
    return sJsonRoot;
}

namespace {
const nlohmann::json* Member(const nlohmann::json& root, std::string_view key) {
    auto it = root.find(key);
    return it == root.end() ? nullptr : &*it;
}

// The member as T when it fits; the default, with the key and the fault logged, when a number
// of the right kind lies outside T's range (a float read of 1e300 was undefined behaviour).
template <class T>
T FittingNumber(const nlohmann::json& value, std::string_view key, T defaultValue) {
    T out = defaultValue;
    std::string fault;
    if (!engine::ReadJsonNumber(value, out, fault)) {
        engine::Log::Error("QxPrefs: '" + std::string(key) + "' holds " + value.dump() + ": " +
                           fault + "; using the default");
        return defaultValue;
    }
    return out;
}
}  // namespace

int QxPrefs::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json* value = Member(Root(), key);
    if (!value || !value->is_number_integer()) return defaultValue;
    return FittingNumber(*value, key, defaultValue);
}

float QxPrefs::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* value = Member(Root(), key);
    if (!value || !value->is_number_float()) return defaultValue;
    return FittingNumber(*value, key, defaultValue);
}

std::string QxPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* value = Member(Root(), key);
    if (!value || !value->is_string()) return std::string(defaultValue);
    return value->get<std::string>();
}

void QxPrefs::SetInt(std::string_view key, int value) {
    Root()[std::string(key)] = value;
}

void QxPrefs::SetFloat(std::string_view key, float value) {
    // Stored as a double so that a whole value (2.0) still reads back as a float member.
    Root()[std::string(key)] = static_cast<double>(value);
}

void QxPrefs::SetString(std::string_view key, std::string_view value) {
    Root()[std::string(key)] = std::string(value);
}

bool QxPrefs::HasKey(std::string_view key) {
    return Member(Root(), key) != nullptr;
}

void QxPrefs::Clear() {
    Root() = nlohmann::json::object();
}

std::string QxPrefs::ToJson() {
    return Root().dump();
}

void QxPrefs::Serialize(const std::string& jsonText) {
    std::string fault;
    std::optional<nlohmann::json> parsed = engine::ParseJson(jsonText, fault);
    if (!parsed) {
        engine::Log::Error("QxPrefs: the settings text " + fault + "; document kept");
        return;
    }
    Serialize(*parsed);
}

void QxPrefs::Serialize(const nlohmann::json& object) {
    if (!object.is_object()) {
        engine::Log::Error("QxPrefs: the settings document is not a JSON object; document kept");
        return;
    }
    Root() = object;
}

}  // namespace slingball
