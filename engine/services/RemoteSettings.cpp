/*
 * Keeps one JSON object of settings in memory and answers typed lookups from it, with the caller's
 * default when the key is missing or the value has another type. LoadFile, SetValues and
 * ForceUpdate replace or reload that object and then raise Updated, so handlers see the finished
 * state. The stored value stays an object whatever the input was, and the remembered path decides
 * whether ForceUpdate reads a file again.
 */
#include "engine/services/RemoteSettings.h"

#include <cmath>
#include <system_error>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct RemoteState {
    nlohmann::json values = nlohmann::json::object();
    std::filesystem::path file;
};

RemoteState& State() {
    static RemoteState state;
    return state;
}

const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json& values = State().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// The number at `key` when it fits T, else the default.
template <class T>
T Read(std::string_view key, T defaultValue) {
    const nlohmann::json* v = Find(key);
    T value = defaultValue;
    std::string unfit;
    if (v) ReadJsonNumber(*v, value, unfit);  // leaves the default on a fault
    return value;
}

bool Load(const std::filesystem::path& file) {
    RemoteState& s = State();
    // Cleared first, so the failures below leave no values rather than those of the previous load.
    s.values = nlohmann::json::object();
    std::error_code ec;
    // An absent file is a normal case and returns without a log entry; the error code overload
    // keeps exists from throwing.
    if (!std::filesystem::exists(file, ec)) return false;
    std::string error;
    nlohmann::json parsed = ReadJsonFile(file, error);
    if (parsed.is_discarded()) {
        Log::Error("RemoteSettings: " + file.string() + ": " + error);
        return false;
    }
    if (!parsed.is_object()) {
        Log::Error("RemoteSettings: " + file.string() + ": expected a JSON object, found " +
                   parsed.type_name());
        return false;
    }
    s.values = std::move(parsed);
    return true;
}

}  // namespace

bool RemoteSettings::LoadFile(const std::filesystem::path& file) {
    // Remembered even when the load fails, so ForceUpdate can pick the file up once it appears or
    // is mended.
    State().file = file;
    bool read = Load(file);
    Updated();
    return read;
}

void RemoteSettings::SetValues(const nlohmann::json& values) {
    RemoteState& s = State();
    // Without a path ForceUpdate leaves these values in place instead of reading the earlier file
    // over them.
    s.file.clear();
    if (values.is_object()) {
        s.values = values;
    } else {
        Log::Error(std::string("RemoteSettings: expected a JSON object of settings, found ") +
                   values.type_name());
        s.values = nlohmann::json::object();
    }
    Updated();
}

void RemoteSettings::ForceUpdate() {
    if (!State().file.empty()) Load(State().file);
    Updated();
}

int RemoteSettings::GetInt(std::string_view key, int defaultValue) {
    return Read(key, defaultValue);
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    return Read(key, defaultValue);
}

bool RemoteSettings::GetBool(std::string_view key, bool defaultValue) {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view defaultValue) {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

bool RemoteSettings::HasKey(std::string_view key) {
    // True for a key of whatever type, null included, so a typed getter may still return its
    // default.
    return Find(key) != nullptr;
}

const nlohmann::json& RemoteSettings::Values() {
    return State().values;
}

void RemoteSettings::Reset() {
    State().values = nlohmann::json::object();
    State().file.clear();
    Updated.Clear();
}

}  // namespace engine
