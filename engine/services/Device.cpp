/*
 * Answers which language the device uses and whether the network is reachable. A language set by
 * SetLanguage wins; otherwise Language reads the environment afresh on each call and has
 * LanguageFromLocale turn the locale into a name. The override sits behind a mutex and the
 * reachability is atomic, so both settings can be read and changed from several threads.
 * Http::Send asks IsReachable before it starts a transfer.
 */
#include "engine/services/Device.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LanguageName {
    std::string_view code;  // ISO 639-1 (and the older codes some systems still use)
    std::string_view name;
};

// Codes must be lower case, because the lookup compares them with lowered text. Several codes may
// share a name, as no, nb and nn do.
constexpr LanguageName kLanguages[] = {
    {"af", "afrikaans"},     {"ar", "arabic"},        {"eu", "basque"},
    {"be", "belarusian"},    {"bg", "bulgarian"},     {"ca", "catalan"},
    {"zh", "chinese"},       {"cs", "czech"},         {"da", "danish"},
    {"nl", "dutch"},         {"en", "english"},       {"et", "estonian"},
    {"fo", "faroese"},       {"fi", "finnish"},       {"fr", "french"},
    {"de", "german"},        {"el", "greek"},         {"he", "hebrew"},
    {"iw", "hebrew"},        {"hu", "hungarian"},     {"is", "icelandic"},
    {"id", "indonesian"},    {"in", "indonesian"},    {"it", "italian"},
    {"ja", "japanese"},      {"ko", "korean"},        {"lv", "latvian"},
    {"lt", "lithuanian"},    {"no", "norwegian"},     {"nb", "norwegian"},
    {"nn", "norwegian"},     {"pl", "polish"},        {"pt", "portuguese"},
    {"ro", "romanian"},      {"ru", "russian"},       {"sh", "serbocroatian"},
    {"sr", "serbocroatian"}, {"hr", "serbocroatian"}, {"bs", "serbocroatian"},
    {"sk", "slovak"},        {"sl", "slovenian"},     {"es", "spanish"},
    {"sv", "swedish"},       {"th", "thai"},          {"tr", "turkish"},
    {"uk", "ukrainian"},     {"vi", "vietnamese"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

struct DeviceState {
    // Guards language; reachability is atomic and does not need it.
    std::mutex mutex;
    std::string language;  // empty: from the environment
    std::atomic<NetworkReachability> reachability{
        NetworkReachability::ReachableViaLocalAreaNetwork};
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

// Cuts codeset and modifier, lowers the rest and splits it at the first separator. "pt-BR" becomes
// "pt_br", then code "pt" and rest "br", which gives "portuguese".
std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], also "-" as separator (zh-Hant-TW).
    std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    if (text.empty() || text == "c" || text == "posix") return "english";
    std::replace(text.begin(), text.end(), '-', '_');
    std::string code = text.substr(0, text.find('_'));
    // The size check covers a locale without a separator, such as "de": substr past the end would
    // throw.
    std::string rest = code.size() < text.size() ? text.substr(code.size() + 1) : std::string();

    // The first part that is recognised decides and others are skipped: zh-Hans-HK is simplified,
    // although HK alone would give traditional.
    if (code == "zh") {
        // Script or territory, whichever comes: zh_CN, zh_Hant_HK, zh-Hans.
        for (size_t start = 0; start < rest.size();) {
            // For the last part find returns npos, which min cuts to the length; start then lands
            // past the end and the loop stops.
            size_t end = std::min(rest.find('_', start), rest.size());
            std::string_view part(rest.data() + start, end - start);
            if (part == "hans" || part == "cn" || part == "sg") return "chinesesimplified";
            if (part == "hant" || part == "tw" || part == "hk" || part == "mo")
                return "chinesetraditional";
            start = end + 1;
        }
        return "chinese";
    }
    for (const LanguageName& entry : kLanguages)
        if (entry.code == code) return std::string(entry.name);
    return "unknown";
}

std::string Device::EnvironmentLanguage() {
    // LANGUAGE is a colon-separated list, so "de:en" gives "german". If the first entry is empty,
    // as in ":en", the variables below are tried instead.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view first(list);
        first = first.substr(0, first.find(':'));
        if (!first.empty()) return LanguageFromLocale(first);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset. The first one with text decides, even if its language
        // turns out to be "unknown".
        if (value && *value) return LanguageFromLocale(value);
    }
    return "english";
}

std::string Device::Language() {
    {
        // The returned string is copied while the lock is held. The block ends before the
        // environment is read, which does not touch this state.
        std::lock_guard lock(State().mutex);
        if (!State().language.empty()) return State().language;
    }
    return EnvironmentLanguage();
}

// The name is not checked against the table, so Language returns whatever text was set,
// lower-cased.
void Device::SetLanguage(std::string_view name) {
    std::lock_guard lock(State().mutex);
    State().language = Lower(name);
}

NetworkReachability Device::Reachability() {
    return State().reachability.load();
}

void Device::SetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}

void Device::SetReachable(bool reachable) {
    SetReachability(reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                              : NetworkReachability::NotReachable);
}

bool Device::IsReachable() {
    // A carrier connection counts as reachable too.
    return Reachability() != NetworkReachability::NotReachable;
}

const char* Device::ReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached for a value outside the enumerators, for example from a cast.
    return "NotReachable";
}

void Device::Reset() {
    SetLanguage("");
    SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace engine
