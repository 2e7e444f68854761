#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

// What the game asks about the device: its language and whether the network can be reached.
// Both are settings here (the desktop has no reliable answer): the language comes from the
// environment unless set (--lang), reachability is "local network" unless set.
class Device {
public:
    // The device language as a lower-case English name: "english", "german", "chinese",
    // "chinesesimplified", "chinesetraditional", ... "unknown" for a language without a name.
    static std::string Language();
    // Overrides the language (stored lower-cased); an empty name goes back to the environment.
    static void SetLanguage(std::string_view name);

    // The language named by a POSIX locale ("zh_CN.UTF-8", "de_DE@euro", "pt-BR", "C").
    // Chinese with a region or script of simplified (CN, SG, Hans) or traditional (TW, HK, MO,
    // Hant) writing gives those names, bare "zh" gives "chinese"; "C", "POSIX" and "" give
    // "english".
    static std::string LanguageFromLocale(std::string_view locale);
    // The language of the environment: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES,
    // LANG (the gettext order).
    static std::string EnvironmentLanguage();

    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);
    // SetReachable(true) is the local network, false is not reachable.
    static void SetReachable(bool reachable);
    static bool IsReachable();
    // "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
    static const char* ReachabilityName(NetworkReachability reachability);

    // The language from the environment again and the local network.
    static void Reset();
};

}  // namespace engine
