/*
 * Checks how a locale name or the environment becomes a language name, and how the language and
 * reachability settings override the defaults. Device keeps its settings in static state and the
 * language also depends on environment variables, so tests call Device::Reset and hold ScopedEnv
 * objects for as long as they query.
 */
#include "engine/services/Device.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "tests/support/ScopedEnv.h"

#include <optional>
#include <string>

namespace engine {
namespace {

TEST(Device, LanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Encoding and "@" suffixes, letter case and "-" versus "_" make no difference. For Chinese
    // the region or script decides between simplified and traditional, and bare "zh" gives
    // neither. "C", "POSIX" and an empty locale count as English, but a language outside the known
    // set gives "unknown".
    const Case cases[] = {
        {"en_US.UTF-8", "english"},
        {"de_DE@euro", "german"},
        {"fr_CA", "french"},
        {"pt_BR.utf8", "portuguese"},
        {"JA_JP", "japanese"},
        {"ko", "korean"},
        {"zh_CN.UTF-8", "chinesesimplified"},
        {"zh_SG", "chinesesimplified"},
        {"zh-Hans", "chinesesimplified"},
        {"zh_TW.Big5", "chinesetraditional"},
        {"zh_HK", "chinesetraditional"},
        {"zh-Hant-TW", "chinesetraditional"},
        {"zh", "chinese"},
        {"nb_NO", "norwegian"},
        {"sr_RS@latin", "serbocroatian"},
        {"C", "english"},
        {"POSIX", "english"},
        {"C.UTF-8", "english"},
        {"", "english"},
        {"xx_YY", "unknown"},
        {"hi_IN", "unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

using testing_support::ScopedEnv;

TEST(Device, EnvironmentLanguageFollowsTheGettextOrder) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang, *expected;
    };
    // Each row lets the next variable in the order decide. LANGUAGE may be a list, of which the
    // first entry counts: "fr:en" gives French. Set but empty, it is passed over in favour of
    // LC_ALL.
    const Case cases[] = {
        {"fr:en", "de_DE", "es_ES", "it_IT", "french"},
        {"", "de_DE", "es_ES", "it_IT", "german"},
        {nullptr, nullptr, "es_ES", "it_IT", "spanish"},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "chinesesimplified"},
        {nullptr, nullptr, nullptr, nullptr, "english"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // These have to be named locals that live to the end of the loop body, because both calls
        // below read the environment.
        ScopedEnv a("LANGUAGE", c.language), b("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages),
            d("LANG", c.lang);
        EXPECT_EQ(Device::EnvironmentLanguage(), c.expected);
        // Keeps a language left by an earlier case from answering for this one.
        Device::Reset();
        EXPECT_EQ(Device::Language(), c.expected);
    }
}

TEST(Device, SetLanguageOverridesUntilCleared) {
    // LANGUAGE outranks LC_ALL, so a value from the machine running the test would spoil the
    // German result below.
    ScopedEnv a("LANGUAGE", nullptr), b("LC_ALL", "de_DE.UTF-8");
    Device::SetLanguage("Chinese");
    EXPECT_EQ(Device::Language(), "chinese");
    // An empty name removes the override, and the environment decides again.
    Device::SetLanguage("");
    EXPECT_EQ(Device::Language(), "german");
    Device::Reset();
}

TEST(Device, ReachabilityIsASetting) {
    Device::Reset();
    EXPECT_TRUE(Device::IsReachable());
    EXPECT_STREQ(Device::ReachabilityName(Device::Reachability()), "ReachableViaLocalAreaNetwork");
    Device::SetReachable(false);
    EXPECT_FALSE(Device::IsReachable());
    EXPECT_STREQ(Device::ReachabilityName(Device::Reachability()), "NotReachable");
    // Mobile data counts as reachable too; only NotReachable makes IsReachable false.
    Device::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Device::IsReachable());
    Device::Reset();
    EXPECT_TRUE(Device::IsReachable());
}

}  // namespace
}  // namespace engine
