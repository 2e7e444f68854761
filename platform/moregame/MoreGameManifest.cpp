/*
 * Turns the manifest text into MoreGameInfo entries in one pass over the root object. The helpers
 * read single fields and throw ManifestFault on a wrong type; ParseMoreGameManifest catches it, so
 * one bad game voids the whole result. An unsafe id is milder: it costs only that game and adds a
 * line to refused.
 */
#include "platform/moregame/MoreGameManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/moregame/SafeFileName.h"

namespace slingball {
namespace {

using json = nlohmann::ordered_json;

struct ManifestFault {
    std::string what;
};

// "open": a boolean, or the text "true" / "false" in any case with surrounding blanks.
bool ReadOpen(const std::string& id, const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Takes unsigned char because std::isspace is undefined for negative char values, which
        // bytes of non-ASCII text can have.
        const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
        // base() turns the reverse position into the end of the kept text: " True " is cut to
        // "True" and then lowered to "true".
        text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text == "true") return true;
        if (text == "false") return false;
    }
    throw ManifestFault{"game \"" + id + "\": \"open\" is not a boolean"};
}

std::optional<std::string> ReadText(const std::string& id, const json& game,
                                    const std::string& key) {
    auto it = game.find(key);
    if (it == game.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw ManifestFault{"game \"" + id + "\": \"" + key + "\" is not a text"};
    return it->get<std::string>();
}

// The key followed by the language suffix when present, else the key, else "".
std::string ReadLocalised(const std::string& id, const json& game, const std::string& key,
                          const std::string& suffix) {
    // An empty localised text still wins; only an absent or null one falls through to the plain
    // key.
    if (!suffix.empty())
        if (auto localised = ReadText(id, game, key + suffix)) return *localised;
    return ReadText(id, game, key).value_or("");
}

}  // namespace

MoreGameManifest ParseMoreGameManifest(std::string_view text,
                                       const MoreGameManifestContext& context) {
    MoreGameManifest result;
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.error = "the manifest is not valid JSON";
        return result;
    }
    if (!root.is_object()) {
        result.error = "the manifest is not a JSON object";
        return result;
    }
    try {
        for (const auto& [id, game] : root.items()) {
            // Skipped before any check, so a malformed entry for this game raises no fault.
            if (id == context.ownGameId) continue;
            if (!game.is_object()) throw ManifestFault{"game \"" + id + "\" is not an object"};
            auto open = game.find("open");
            // Only the "open" field of a closed game is checked; its other fields may have wrong
            // types.
            if (open == game.end() || !ReadOpen(id, *open)) continue;
            // Has to come before the cache path is built from the id.
            if (!IsSafeFileName(id)) {
                result.refused.push_back("game id \"" + id +
                                         "\" is not a safe file name; the game is left out");
                continue;
            }
            MoreGameInfo info;
            info.GameID = id;
            info.Name = ReadLocalised(id, game, "name", context.languageSuffix);
            info.Title = ReadLocalised(id, game, "title", context.languageSuffix);
            info.ButtonText = ReadLocalised(id, game, "play", context.languageSuffix);
            info.GifHash = ReadText(id, game, "gif-hash").value_or("");
            info.GifLocalPath = (context.cacheDir / (id + ".gif")).string();
            const std::string gif = ReadText(id, game, "gif").value_or("");
            // With host "h/", id "a" and gif "b.gif" this gives "h/a/b.gif"; a gif beginning with
            // "http" is used as it is.
            info.GifHostPath = gif.starts_with("http") ? gif : context.host + id + "/" + gif;
            info.URL = ReadText(id, game, "url").value_or("");
            result.games.push_back(std::move(info));
        }
    } catch (const ManifestFault& fault) {
        // Games read before the fault are dropped too, so a result that is not ok carries only the
        // error.
        result.games.clear();
        result.refused.clear();
        result.error = fault.what;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace slingball
