#include "engine/services/RemoteSettings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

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

bool Load(const std::filesystem::path& file) {
    RemoteState& s = State();
    s.values = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("RemoteSettings: " + file.string() + ": cannot read the file");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error("RemoteSettings: " + file.string() + ": " + e.what());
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
    State().file = file;
    bool read = Load(file);
    Updated();
    return read;
}

void RemoteSettings::SetValues(const nlohmann::json& values) {
    RemoteState& s = State();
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
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    double d = v->get<double>();
    if (v->is_number_integer()) {
        if (v->is_number_unsigned()) {
            uint64_t u = v->get<uint64_t>();
            return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                               : defaultValue;
        }
        int64_t i = v->get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()
                   ? static_cast<int>(i)
                   : defaultValue;
    }
    if (std::trunc(d) != d || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(d);
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* v = Find(key);
    return v && v->is_number() ? static_cast<float>(v->get<double>()) : defaultValue;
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
