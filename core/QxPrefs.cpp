#include "core/QxPrefs.h"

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
}  // namespace

int QxPrefs::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json* value = Member(Root(), key);
    if (!value || !value->is_number_integer()) return defaultValue;
    return value->get<int>();
}

float QxPrefs::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* value = Member(Root(), key);
    if (!value || !value->is_number_float()) return defaultValue;
    return value->get<float>();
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
    nlohmann::json parsed = nlohmann::json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded()) {
        engine::Log::Error("QxPrefs: the settings text is not valid JSON; document kept");
        return;
    }
    Serialize(parsed);
}

void QxPrefs::Serialize(const nlohmann::json& object) {
    if (!object.is_object()) {
        engine::Log::Error("QxPrefs: the settings document is not a JSON object; document kept");
        return;
    }
    Root() = object;
}

}  // namespace slingball
