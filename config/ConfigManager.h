#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace slingball {

// Fetches the raw text of the thirteen tables, once, and hands each text to its table class;
// the tables parse themselves at their first lookup.
class ConfigManager {
public:
    // Folder of the table assets under the asset root: a table's text is "Tables/<name>".
    static constexpr std::string_view kTableFolder = "Tables/";

    // Asset names in fetch order. The string table is fetched from "StringTemplate_Chinese"
    // instead of "StringTemplate" when the language is exactly "chinese".
    static constexpr std::array<std::string_view, 13> kFetchOrder = {
        "ChestItemTemplate", "DailyTemplate",    "ItemSkillTemplate", "ItemTemplate",
        "LevelTemplate",     "LifeTimeTemplate", "MessageTemplate",   "RealLevelTemplate",
        "SkillTemplate",     "SlowTimeTemplate", "SoundTemplate",     "StringTemplate",
        "VideoTemplate"};
    static constexpr std::string_view kChineseStringTable = "StringTemplate_Chinese";

    // Every table asset that the game ships: the thirteen plus the Chinese string table.
    static constexpr std::array<std::string_view, 14> kAllAssets = {
        "ChestItemTemplate",      "DailyTemplate",    "ItemSkillTemplate", "ItemTemplate",
        "LevelTemplate",          "LifeTimeTemplate", "MessageTemplate",   "RealLevelTemplate",
        "SkillTemplate",          "SlowTimeTemplate", "SoundTemplate",     "StringTemplate",
        "StringTemplate_Chinese", "VideoTemplate"};

    // The language code, lower case ("english", "chinese"); read once, at the first fetch.
    using LanguageProvider = std::function<std::string()>;
    // The text of a table asset by name, or nothing when it is missing.
    using TextSource = std::function<std::optional<std::string>(std::string_view name)>;

    // Fetches every table's text once, in fetch order; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();

    // The text of the table asset `name` ("Tables/" + name through the engine's asset store),
    // or "" after a logged data error when the asset is missing.
    static std::string GetConfigText(std::string_view name);
    // The same without the error line: nothing when the asset is missing (for the validator).
    static std::optional<std::string> TryGetConfigText(std::string_view name);

    // The language hook; the default answers "english". The application installs the device
    // language; tests install their own. Takes effect at the next Initialize().
    static void SetLanguageProvider(LanguageProvider provider);
    static std::string Language();

    // Where table texts come from; the default reads the asset store. Tools and tests may
    // install another source (an empty function restores the default).
    static void SetTextSource(TextSource source);

    // For tests only: every table forgets its text and frees its records (pointers handed out
    // before are invalid afterwards), the fetch flag is cleared and the default language and text
    // source are restored, as at process start.
    static void ResetForTests();
};

}  // namespace slingball
