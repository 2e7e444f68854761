#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// The engine's remote-settings service: typed values by key from a JSON object file. Outside a
// phone the "remote" source is a local file, loaded at start-up and again on ForceUpdate.
// Reads of a missing key, or of a value of another JSON type, give the default:
//   GetInt     a JSON integer in the int range, or a number with no fraction (45.0)
//   GetFloat   a JSON number in the float range
//   GetBool    a JSON true/false
//   GetString  a JSON string
// Main thread only.
class RemoteSettings {
public:
    // Raised after each load (LoadFile, SetValues, ForceUpdate), whatever its outcome.
    static inline Event<> Updated;

    // Replaces the values by the file's object. A missing file gives no values; a malformed file
    // (one that is not an object, not a regular file, or over the input size cap) is reported
    // with its path and the fault and gives no values.
    // Returns true when the file was read.
    static bool LoadFile(const std::filesystem::path& file);
    // Replaces the values (tests, tools); anything but an object is reported and gives none.
    static void SetValues(const nlohmann::json& values);
    // Reloads the last file given to LoadFile (or keeps the values set in code), then raises
    // Updated.
    static void ForceUpdate();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static const nlohmann::json& Values();

    // No values, no file, no subscribers.
    static void Reset();
};

}  // namespace engine
