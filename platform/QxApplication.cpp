/*
 * Holds the platform-independent part of the facade: start-up, analytics, image sharing, reminder
 * times and the handling of host reports. Awake names the object so that lookups and host messages
 * find it, then adds sound and reads the remote switches. Outgoing requests are reduced here to
 * simpler overloads that take a path or a parameter map. Incoming reports arrive as named
 * callbacks, which update shared state such as HasGettedADRewards and the listener volume before
 * they invoke the matching event.
 */
#include "platform/QxApplication.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/Sound2D.h"
#include "core/Sound3D.h"
#include "core/TolvikUtils.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/RandomSource.h"
#include "engine/services/RemoteSettings.h"

namespace slingball {
namespace {

using engine::Log;

// Host messages name their target method as text, so these strings are a contract with the host: a
// renamed C++ method must keep its string here.
const engine::ComponentRegistration<QxApplication> kQxApplication("QxApplication", [](auto& t) {
    t.Method("callback_didShowAdWithTag", &QxApplication::callback_didShowAdWithTag);
    t.Method("callback_didCompleteAdWithTag", &QxApplication::callback_didCompleteAdWithTag);
    t.Method("callback_didFailToCompleteAdWithTag",
             &QxApplication::callback_didFailToCompleteAdWithTag);
    t.Method("callback_didHideAdWithTag", &QxApplication::callback_didHideAdWithTag);
    t.Method("callback_didClickAdWithTag", &QxApplication::callback_didClickAdWithTag);
    t.Method("callback_bannerWasClicked", &QxApplication::callback_bannerWasClicked);
    t.Method("callback_fbShareResult", &QxApplication::callback_fbShareResult);
    t.Method("callback_registerNotificationResult",
             &QxApplication::callback_registerNotificationResult);
    t.Method("callback_registerNotification_launch",
             &QxApplication::callback_registerNotification_launch);
    t.Method("callback_completeFacebookLogin", &QxApplication::callback_completeFacebookLogin);
    t.Method("callback_failedFacebookLogin", &QxApplication::callback_failedFacebookLogin);
    t.Method("callback_didInstallShortcut", &QxApplication::callback_didInstallShortcut);
});

constexpr std::string_view kRegNotifyResultKey = "regNotifyResult";
constexpr std::string_view kRandomSeparator = "|||";

void LogReport(std::string_view report, const std::string& tag) {
    Log::Write("NAV-" + std::string(report) + tag);
}

}  // namespace

// ---- Enumerations ------------------------------------------------------------------------------

std::string ToString(TapticImpactType type) {
    switch (type) {
        case TapticImpactType::Light:
            return "Light";
        case TapticImpactType::Medium:
            return "Medium";
        case TapticImpactType::Heavy:
            return "Heavy";
    }
    // Reached by a value cast from an integer that matches no enumerator; it prints as its number.
    return std::to_string(static_cast<int>(type));
}

std::string ToString(Channel channel) {
    switch (channel) {
        case Channel::ios_appstore:
            return "ios_appstore";
        case Channel::ios_avidly:
            return "ios_avidly";
        case Channel::android_googleplay:
            return "android_googleplay";
        case Channel::android_vigame:
            return "android_vigame";
        case Channel::android_avidly:
            return "android_avidly";
    }
    return std::to_string(static_cast<int>(channel));
}

// Ignores the case of the input: "Android_GooglePlay" finds android_googleplay. Only the input is
// lowered, so the names from ToString must stay lower case, and a new channel has to be added to
// the list below as well as to ToString.
std::optional<Channel> ChannelFromName(std::string_view text) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        // Goes through unsigned char because tolower is undefined for negative character values.
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    std::string wanted = lower(text);
    for (Channel channel : {Channel::ios_appstore, Channel::ios_avidly, Channel::android_googleplay,
                            Channel::android_vigame, Channel::android_avidly})
        if (ToString(channel) == wanted) return channel;
    return std::nullopt;
}

// ---- Creation and remote switches --------------------------------------------------------------

void QxApplication::Awake() {
    engine::GameObject* go = gameObject();
    go->SetName(std::string(kObjectName));
    AddSoundComponents();
    InitRemoteSetting();
    // A child object lives and dies with its parent, so just a root object is marked to survive
    // scene changes.
    if (!go->parent()) engine::DontDestroyOnLoad(go);
}

void QxApplication::AddSoundComponents() {
    gameObject()->AddComponent<Sound2D>();
    gameObject()->AddComponent<Sound3D>();
}

void QxApplication::InitRemoteSetting() {
    // The second arguments apply when no remote value exists: banners stay off and ads stay
    // allowed.
    CanShowBannerRemote = engine::RemoteSettings::GetBool("EnableBanner", false);
    CanAdsByRemote = engine::RemoteSettings::GetBool("CanAdsByRemote", true);
}

// ---- Analytics ---------------------------------------------------------------------------------

void QxApplication::EngineAnalyticsCustom(const std::string& eventName) {
    // Each overload sends the event twice, to the engine's analytics and to AnalyticsCustom, so a
    // caller must not add a report of its own to either.
    engine::Analytics::CustomEvent(eventName);
    AnalyticsCustom(eventName);
}

void QxApplication::EngineAnalyticsCustom(const std::string& eventName, const std::string& key,
                                          const engine::AnalyticsValue& value) {
    engine::AnalyticsParams parameters{{key, value}};
    // Goes through the map overload, which does both sends; sending here too would count the event
    // double.
    EngineAnalyticsCustom(eventName, parameters);
}

void QxApplication::EngineAnalyticsCustom(const std::string& eventName,
                                          const engine::AnalyticsParams& parameters) {
    engine::Analytics::CustomEvent(eventName, parameters);
    AnalyticsCustom(eventName, parameters);
}

// ---- Sharing -----------------------------------------------------------------------------------

std::string QxApplication::ShareImagePath() {
    // One fixed name, so each shared image overwrites the one before and no files pile up.
    return TolvikUtils::persistentDataPath() + "/temp_share_image.png";
}

void QxApplication::Share(const std::string& imagePath) {
    Share(std::string(), imagePath);
}

void QxApplication::Share(const std::shared_ptr<engine::Texture>& image) {
    Share(std::string(), image);
}

void QxApplication::Share(const std::string& text, const std::shared_ptr<engine::Texture>& image) {
    std::string path = ShareImagePath();
    // A failed write is logged and does not end the call; the path is passed on either way.
    if (!TolvikUtils::SaveTexture(image.get(), path))
        Log::Error("Share: cannot write the image to " + path);
    Share(text, path);
}

void QxApplication::FBShareImage(const std::string& hashTag,
                                 const std::shared_ptr<engine::Texture>& image,
                                 TextCallback callback) {
    std::string path = ShareImagePath();
    if (!TolvikUtils::SaveTexture(image.get(), path))
        Log::Error("FBShareImage: cannot write the image to " + path);
    FBShareImage(hashTag, path, std::move(callback));
}

// ---- Notifications -----------------------------------------------------------------------------

std::string QxApplication::getRandomString(const std::string& text) {
    // Splits at each "|||" and keeps empty pieces: "a|||b|||" gives "a", "b" and "". A text
    // without a separator, even an empty one, gives a single piece, so there is something to pick
    // from.
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t found = text.find(kRandomSeparator, start);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, found - start));
        start = found + kRandomSeparator.size();
    }
    // The upper bound has to be exclusive: three pieces allow the indexes 0 to 2.
    return pieces[static_cast<size_t>(
        engine::RandomSource::Range(0, static_cast<int>(pieces.size())))];
}

// Works out delays in seconds from `now`, using local wall-clock time, so the reminders come at
// daytime hours wherever the player is.
NotificationSchedule NotificationSchedule::From(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds from now to hour:minute:00 local time, `daysAhead` days from today.
    auto until = [&](int daysAhead, int hour, int minute) {
        // A copy, because mktime rewrites its argument. It also carries overflowing days into the
        // next month: 30 April plus 2 days is day 32, which becomes 2 May.
        std::tm at = local;
        at.tm_mday += daysAhead;
        at.tm_hour = hour;
        at.tm_min = minute;
        at.tm_sec = 0;
        at.tm_isdst = -1;  // whatever daylight saving says on that day
        return static_cast<long long>(std::difftime(std::mktime(&at), now));
    };

    NotificationSchedule schedule;
    int hour = local.tm_hour;
    // Three cases keep the first reminder out of the night. At 02:00 it comes at 22:00 the same
    // day, 72000 seconds on; from 06:00 to 22:59 exactly 24 hours later; at 23:30 it comes at
    // 22:00 the next day, 81000 seconds on. The first and last figures assume no clock change in
    // between.
    if (hour < 6)
        schedule.nextDay = until(0, 22, 0);
    else if (hour <= 22)
        schedule.nextDay = 86400;
    else
        schedule.nextDay = until(1, 22, 0);

    // Before 06:00 the night still counts as the day before.
    int shift = hour < 6 ? 1 : 0;
    // With shift 0 the first series falls 2, 4 and 6 days ahead and the second 3, 5 and 7, which
    // are days 3, 5, 7 and 4, 6, 8 when today is day 1. With shift 1 each comes one calendar day
    // sooner. The delays stay positive, since the nearest target is tomorrow at 12:15.
    for (int i = 0; i < 3; ++i) {
        schedule.day357[i] = until(2 + 2 * i - shift, 12, 15);
        schedule.day468[i] = until(3 + 2 * i - shift, 18, 15);
    }
    return schedule;
}

void QxApplication::AddCommonLocalNotifications(const std::string& morrowMsg,
                                                const std::string& day357Msg,
                                                const std::string& day468Msg) {
    // The clock is read once so that all delays count from the same moment. Earlier notifications
    // are not cleared here; GameApplication::OnApplicationFocus does that before it calls.
    NotificationSchedule schedule = NotificationSchedule::From(engine::Time::Now());
    // The text is drawn anew for each notification, so one message with variants can differ from
    // day to day. The delays stay below eight days, under 700000 seconds, which a float holds
    // exactly.
    AddLocalNotification(getRandomString(morrowMsg), static_cast<float>(schedule.nextDay));
    for (long long delay : schedule.day357)
        AddLocalNotification(getRandomString(day357Msg), static_cast<float>(delay));
    for (long long delay : schedule.day468)
        AddLocalNotification(getRandomString(day468Msg), static_cast<float>(delay));
}

// ---- Reports from the host ---------------------------------------------------------------------

void QxApplication::callback_didShowAdWithTag(std::string tag) {
    LogReport("callback_didShowAdWithTag", tag);
    // Resets the result of the previous ad, so a reward can't carry over to this one.
    HasGettedADRewards = false;
    // The mute lasts until callback_didHideAdWithTag; the complete and fail reports leave the
    // volume alone.
    engine::AudioListener::volume = 0;
    onDidShowAd.Invoke();
}

void QxApplication::callback_didCompleteAdWithTag(std::string tag) {
    LogReport("callback_didCompleteAdWithTag", tag);
    // Set before the event so that its listeners already see the new value; the other reports that
    // change state keep the same order.
    HasGettedADRewards = true;
    onDidCompleteAdRewards.Invoke();
}

void QxApplication::callback_didFailToCompleteAdWithTag(std::string tag) {
    LogReport("callback_didFailToCompleteAdWithTag", tag);
    HasGettedADRewards = false;
    onDidCompleteAdRewardsFailed.Invoke();
}

void QxApplication::callback_didHideAdWithTag(std::string tag) {
    LogReport("callback_didHideAdWithTag", tag);
    engine::AudioListener::volume = 1;
    // HasGettedADRewards is left as it is, so a listener can still read here whether the ad was
    // completed.
    onDidHideAd.Invoke();
}

void QxApplication::callback_didClickAdWithTag(std::string tag) {
    LogReport("callback_didClickAdWithTag", tag);
    onADWasClicked.Invoke();
}

void QxApplication::callback_bannerWasClicked(std::string tag) {
    LogReport("callback_bannerWasClicked", tag);
    onBannerWasClicked.Invoke();
}

void QxApplication::callback_fbShareResult(std::string result) {
    Log::Write("callback_fbShareResult :" + result);
    // The callback is kept after the call, so a further result reaches it again; without one the
    // result is just logged.
    if (mShareCallback) mShareCallback(result);
}

void QxApplication::callback_registerNotificationResult(std::string result) {
    // Tests for the key and not its value, because a stored 0 is an answer too; the result is thus
    // reported once per saved state.
    if (engine::PlayerPrefs::HasKey(kRegNotifyResultKey)) return;
    // Other texts return before the key is written, so a later "1" or "0" still counts.
    if (result != "1" && result != "0") return;
    bool registered = result == "1";
    EngineAnalyticsCustom("regNotifyResult", "result", registered);
    engine::PlayerPrefs::SetInt(kRegNotifyResultKey, registered ? 1 : 0);
}

void QxApplication::callback_registerNotification_launch() {
    EngineAnalyticsCustom("regNotifyLanuch");
}

void QxApplication::callback_completeFacebookLogin(std::string userId) {
    Log::Write("NAV-callback_completeFacebookLogin");
    // Success and failure share one event: listeners get true with the user id, or false with an
    // empty text.
    onFacebookLogin.Invoke(true, userId);
}

void QxApplication::callback_failedFacebookLogin() {
    Log::Write("NAV-callback_failedFacebookLogin");
    onFacebookLogin.Invoke(false, std::string());
}

void QxApplication::callback_didInstallShortcut() {
    onInstallShortcutSuccess.Invoke();
}

}  // namespace slingball
