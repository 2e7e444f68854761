#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace slingball {

// An in-memory settings document: typed values in one JSON object. Nothing reaches the device's
// saved state; whoever holds the text (ToJson) persists it and hands it back (Serialize).
class QxPrefs {
public:
    // The member's value when it exists and holds that JSON type (integer, floating-point
    // number, string) in a value the C++ type can hold, else the default; a number out of that
    // range is logged with its key.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void Clear();

    // The document as JSON text.
    static std::string ToJson();
    // Replaces the document. Text that is not a JSON object is reported and the document kept.
    static void Serialize(const std::string& jsonText);
    static void Serialize(const char* jsonText) { Serialize(std::string(jsonText)); }
    static void Serialize(const nlohmann::json& object);

private:
    static nlohmann::json& Root();
};

}  // namespace slingball
