/*
 * Fetches the raw table texts through a replaceable source and passes them to the table classes,
 * with the language deciding which string table is used. The language hook, the text source and
 * the done flag live in one shared state. Hooks must be installed before Initialize() to affect
 * the tables, and after ResetForTests(), which puts the defaults back.
 */
#include "config/ConfigManager.h"

#include "config/ChestItemTemplate.h"
#include "config/DailyTemplate.h"
#include "config/ItemSkillTemplate.h"
#include "config/ItemTemplate.h"
#include "config/LevelTemplate.h"
#include "config/LifeTimeTemplate.h"
#include "config/MessageTemplate.h"
#include "config/RealLevelTemplate.h"
#include "config/SkillTemplate.h"
#include "config/SlowTimeTemplate.h"
#include "config/SoundTemplate.h"
#include "config/StringTemplate.h"
#include "config/VideoTemplate.h"
#include "core/QxUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace slingball {
namespace {

std::string DefaultLanguage() {
    return QxUtils::GetLanguage();
}

// A missing table is reported once, by GetConfigText, which names the table; so the store is
// only asked for a text that exists.
std::optional<std::string> AssetStoreText(std::string_view name) {
    std::string path = std::string(ConfigManager::kTableFolder) + std::string(name);
    if (!engine::Resources::Exists<engine::TextAsset>(path)) return std::nullopt;
    return engine::Resources::LoadText(path);
}

struct ConfigState {
    bool sInitialized = false;
    ConfigManager::LanguageProvider language = DefaultLanguage;
    ConfigManager::TextSource source = AssetStoreText;
};

// A function-local static is built at the first call, so the state is ready even when another
// static's initializer uses it.
ConfigState& S() {
    static ConfigState state;
    return state;
}

template <class T>
void Fetch() {
    T::SetSerializeCsv(ConfigManager::GetConfigText(T::kAssetName));
}

}  // namespace

void ConfigManager::Initialize() {
    ConfigState& s = S();
    if (s.sInitialized) return;
    // Set before the fetches, so a call made from inside a fetch returns at once instead of
    // starting over. It also means that a missing table is not asked for again until a reset.
    s.sInitialized = true;
    bool chinese = Language() == "chinese";
    // The order is part of the contract: it is the order in which the assets are requested.
    Fetch<ChestItemTemplate>();
    Fetch<DailyTemplate>();
    Fetch<ItemSkillTemplate>();
    Fetch<ItemTemplate>();
    Fetch<LevelTemplate>();
    Fetch<LifeTimeTemplate>();
    Fetch<MessageTemplate>();
    Fetch<RealLevelTemplate>();
    Fetch<SkillTemplate>();
    Fetch<SlowTimeTemplate>();
    Fetch<SoundTemplate>();
    if (chinese) {
        // The asset name is passed along because the text does not come from
        // StringTemplate::kAssetName, which Fetch would use.
        StringTemplate::SetSerializeCsv(GetConfigText(kChineseStringTable),
                                        std::string(kChineseStringTable));
    } else {
        Fetch<StringTemplate>();
    }
    Fetch<VideoTemplate>();
}

// Already true while Initialize() is still fetching, so it does not prove that the tables have
// their texts.
bool ConfigManager::IsInitialized() {
    return S().sInitialized;
}

std::optional<std::string> ConfigManager::TryGetConfigText(std::string_view name) {
    return S().source(name);
}

std::string ConfigManager::GetConfigText(std::string_view name) {
    std::optional<std::string> text = TryGetConfigText(name);
    // Only a missing asset is logged; one that exists but is empty gives "" without an error.
    if (!text) {
        engine::Log::Error("Table " + std::string(name) + ": the asset \"" +
                           std::string(kTableFolder) + std::string(name) +
                           "\" is missing; the table is empty");
        return {};
    }
    // The explicit move is needed: *text is not a plain local variable, so returning it bare would
    // copy the whole table text.
    return std::move(*text);
}

void ConfigManager::SetLanguageProvider(LanguageProvider provider) {
    // Calling an empty std::function throws, so an empty provider is replaced by the default here
    // and Language() needs no check.
    S().language = provider ? std::move(provider) : LanguageProvider(DefaultLanguage);
}

std::string ConfigManager::Language() {
    return S().language();
}

void ConfigManager::SetTextSource(TextSource source) {
    S().source = source ? std::move(source) : TextSource(AssetStoreText);
}

// The list must name every table that Initialize() fills. One left out would keep its old text and
// records after the reset.
void ConfigManager::ResetForTests() {
    ChestItemTemplate::ResetForTests();
    DailyTemplate::ResetForTests();
    ItemSkillTemplate::ResetForTests();
    ItemTemplate::ResetForTests();
    LevelTemplate::ResetForTests();
    LifeTimeTemplate::ResetForTests();
    MessageTemplate::ResetForTests();
    RealLevelTemplate::ResetForTests();
    SkillTemplate::ResetForTests();
    SlowTimeTemplate::ResetForTests();
    SoundTemplate::ResetForTests();
    StringTemplate::ResetForTests();
    VideoTemplate::ResetForTests();
    ConfigState& s = S();
    s.sInitialized = false;
    s.language = DefaultLanguage;
    s.source = AssetStoreText;
}

}  // namespace slingball
