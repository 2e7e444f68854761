/*
 * Carries the game's platform requests to the Android host as static calls by method name, nearly
 * all on one bridge class and the ad configuration on a second. Calls go out with converted
 * arguments, and what happens to an ad comes back later through the events inherited from the
 * base, so a show stores its callback and subscribes before calling the host. Interstitials finish
 * on the hide event alone. Rewarded videos need both a hide and a result, in either order, with a
 * timer bounding the wait for a late result. Awake has to run first, since it opens the two host
 * classes the other operations call.
 */
#include "platform/QxApplicationAndroidImp.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/AnalyticsCustom.h"

namespace slingball {
namespace {

using engine::Log;

// Makes the two delayed methods callable by name. Invoke, CancelInvoke and IsInvoking below find
// them through the same constants, so the registered name and the scheduled name cannot drift
// apart.
const engine::ComponentRegistration<QxApplicationAndroidImp> kQxApplicationAndroidImp(
    "QxApplicationAndroidImp", [](auto& t) {
        t.template Base<QxApplication>();
        t.Method(std::string(QxApplicationAndroidImp::kIncentivizedCompletedMethod),
                 &QxApplicationAndroidImp::onShowIncentivizedAdCompleted);
        t.Method(std::string(QxApplicationAndroidImp::kAvidlyConfigDelayMethod),
                 &QxApplicationAndroidImp::onAvidlyAdConfigDelay);
    });

// The tags sent to the host when the caller gives none; the interstitial ones serve both the
// availability question and the show, so the two concern the same placement.
constexpr std::string_view kInterstitialTag = "Interstitial";
constexpr std::string_view kStaticInterstitialTag = "StaticInterstitial";
constexpr std::string_view kBannerTag = "Banner";
// Seconds to wait for a rewarded result after the ad has been hidden, for callers that name no
// limit.
constexpr float kDefaultRewardWait = 2.0f;

HostArg Text(std::string_view v) {
    return HostArg::Text(v);
}

}  // namespace

// The host classes are opened before the base step, so an operation overridden here already has
// its class if it is reached during the base's creation work.
void QxApplicationAndroidImp::Awake() {
    std::shared_ptr<HostBridge> bridge = HostBridge::Installed();
    mJavaClassUBridge = HostClass::Open(bridge, std::string(kUBridgeClass));
    mJavaClassAppActivity = HostClass::Open(bridge, std::string(kAppActivityClass));
    QxApplication::Awake();
}

void QxApplicationAndroidImp::ReportNotSupported(std::string_view operation) {
    Log::Error(std::string(operation) + " is not implemented on Android");
}

// ---- Banner ------------------------------------------------------------------------------------

void QxApplicationAndroidImp::ShowBanner(bool isTop, const std::string& tag) {
    // Either remote switch being off drops the request silently; the host is not told.
    if (!CanAdsByRemote || !CanShowBannerRemote) return;
    mJavaClassUBridge.CallStatic("ShowBanner", {HostArg::Bool(isTop), Text(tag)});
}

void QxApplicationAndroidImp::ShowBanner(bool isTop) {
    ShowBanner(isTop, std::string(kBannerTag));
}

// Skips only the banner switch; the switch for all ads still applies. It calls the host directly
// because going through ShowBanner would bring the banner switch back in.
void QxApplicationAndroidImp::ShowBannerNoRemote(bool isTop) {
    if (!CanAdsByRemote) return;
    mJavaClassUBridge.CallStatic("ShowBanner", {HostArg::Bool(isTop), Text(kBannerTag)});
}

void QxApplicationAndroidImp::HideBanner() {
    mJavaClassUBridge.CallStatic("HideBanner");
}

// ---- Interstitials -----------------------------------------------------------------------------

bool QxApplicationAndroidImp::IsAdAvailable(std::string_view method, const std::string& tag) {
    // With ads switched off remotely the host is not asked. The interstitial shows below then take
    // their nothing-to-show branch and run the completion at once, so game flow continues without
    // an ad.
    if (!CanAdsByRemote) return false;
    return mJavaClassUBridge.CallStaticBool(method, {Text(tag)});
}

void QxApplicationAndroidImp::ShowInterstitialAd(Callback completed) {
    ShowInterstitialAdForTag(std::string(kInterstitialTag), std::move(completed));
}

void QxApplicationAndroidImp::ShowInterstitialAd() {
    ShowInterstitialAdForTag(std::string(kInterstitialTag), nullptr);
}

// The completion runs either immediately, when no ad is available, or from OnInterstitialHide
// after the ad has closed. Code after this call must therefore cope with the completion having
// already run.
void QxApplicationAndroidImp::ShowInterstitialAdForTag(const std::string& tag, Callback completed) {
    if (!IsInterstitialAdAvailableForTag(tag)) {
        // Nothing to show: the caller goes on at once.
        if (completed) completed();
        return;
    }
    *mInterstitialHide = onDidHideAd.Subscribe([this] { OnInterstitialHide(); });
    // Stored even when empty: the previous callback is not cleared after it runs, so a show
    // without a completion would otherwise run the one from an earlier show.
    _lastCompleteInterstitialAdCallback = std::move(completed);
    // The host is called last, so the subscription and callback are in place before it can report
    // the hide.
    mJavaClassUBridge.CallStatic("ShowInterstitialAdForTag", {Text(tag)});
}

void QxApplicationAndroidImp::ShowInterstitialAdForTag(const std::string& tag) {
    ShowInterstitialAdForTag(tag, nullptr);
}

bool QxApplicationAndroidImp::IsInterstitialAdAvailable() {
    return IsInterstitialAdAvailableForTag(std::string(kInterstitialTag));
}

bool QxApplicationAndroidImp::IsInterstitialAdAvailableForTag(const std::string& tag) {
    return IsAdAvailable("IsInterstitialAdAvailableForTag", tag);
}

// onDidHideAd is shared by every ad kind, so the subscription is given up after one hide;
// otherwise closing a later rewarded video would run this completion again. It is reset before the
// callback because the callback may start another show, whose new subscription must survive.
void QxApplicationAndroidImp::OnInterstitialHide() {
    mInterstitialHide->Reset();
    if (_lastCompleteInterstitialAdCallback) _lastCompleteInterstitialAdCallback();
}

void QxApplicationAndroidImp::ShowStaticInterstitialAd(Callback completed) {
    ShowStaticInterstitialAdForTag(std::string(kStaticInterstitialTag), std::move(completed));
}

void QxApplicationAndroidImp::ShowStaticInterstitialAd() {
    ShowStaticInterstitialAdForTag(std::string(kStaticInterstitialTag), nullptr);
}

// Follows the same course as ShowInterstitialAdForTag, but with its own subscription and callback,
// so the completions of the two kinds do not overwrite each other.
void QxApplicationAndroidImp::ShowStaticInterstitialAdForTag(const std::string& tag,
                                                             Callback completed) {
    if (!IsStaticInterstitialAdAvailableForTag(tag)) {
        if (completed) completed();
        return;
    }
    *mStaticInterstitialHide = onDidHideAd.Subscribe([this] { OnStaticInterstitialHide(); });
    _lastCompleteStaticInterstitialAdCallback = std::move(completed);
    mJavaClassUBridge.CallStatic("ShowStaticInterstitialAdForTag", {Text(tag)});
}

void QxApplicationAndroidImp::ShowStaticInterstitialAdForTag(const std::string& tag) {
    ShowStaticInterstitialAdForTag(tag, nullptr);
}

bool QxApplicationAndroidImp::IsStaticInterstitialAdAvailable() {
    return IsStaticInterstitialAdAvailableForTag(std::string(kStaticInterstitialTag));
}

bool QxApplicationAndroidImp::IsStaticInterstitialAdAvailableForTag(const std::string& tag) {
    return IsAdAvailable("IsStaticInterstitialAdAvailableForTag", tag);
}

void QxApplicationAndroidImp::OnStaticInterstitialHide() {
    // Dropped before the callback for the same reason as in OnInterstitialHide.
    mStaticInterstitialHide->Reset();
    if (_lastCompleteStaticInterstitialAdCallback) _lastCompleteStaticInterstitialAdCallback();
}

// ---- Rewarded videos ---------------------------------------------------------------------------

void QxApplicationAndroidImp::ShowIncentivizedAd(BoolCallback completed, float maxWait) {
    ShowIncentivizedAdForTag("", std::move(completed), maxWait);
}

void QxApplicationAndroidImp::ShowIncentivizedAd(BoolCallback completed) {
    ShowIncentivizedAd(std::move(completed), kDefaultRewardWait);
}

void QxApplicationAndroidImp::ShowIncentivizedAdForTag(const std::string& tag,
                                                       BoolCallback completed) {
    ShowIncentivizedAdForTag(tag, std::move(completed), kDefaultRewardWait);
}

// Starts the handshake. With a wait of 2, a hide at 10 s and a result at 10.5 s finish at 10.5 s;
// a hide at 10 s with no result finishes at 12 s; a result at 9 s followed by the hide at 10 s
// finishes at 10 s. Unlike the interstitial shows, this one does not ask for availability first.
void QxApplicationAndroidImp::ShowIncentivizedAdForTag(const std::string& tag,
                                                       BoolCallback completed, float maxWait) {
    _lastCompleteIncentivizedADCallback = std::move(completed);
    // Reloaded for each show, because OnIncentivizedResult sets it to 0 when the result comes
    // before the hide.
    _DelayCompleted = maxWait;

    // Registered once however many shows came before.
    RemoveIncentivizedHandlers();
    Incentivized& handlers = *mIncentivized;
    handlers.hide = onDidHideAd.Subscribe([this] { OnIncentivizedHide(); });
    handlers.complete = onDidCompleteAdRewards.Subscribe([this] { OnIncentivizedResult(); });
    handlers.failed = onDidCompleteAdRewardsFailed.Subscribe([this] { OnIncentivizedResult(); });

    // A delayed finish left from an earlier show would otherwise fire during this one and hand the
    // new callback an answer too early.
    CancelInvoke(kIncentivizedCompletedMethod);
    mJavaClassUBridge.CallStatic("ShowIncentivizedAdForTag", {Text(tag)});
}

// Overwriting the group with empty subscriptions gives up the hide, complete and failed handlers
// together, so no event of a finished show reaches the handshake.
void QxApplicationAndroidImp::RemoveIncentivizedHandlers() {
    *mIncentivized = Incentivized{};
}

// A positive wait schedules the finish by name; zero or less finishes inside the hide report
// itself. Zero comes from a caller that wants no wait or from a result that has already arrived.
void QxApplicationAndroidImp::OnIncentivizedHide() {
    // The result may still be on its way: wait for it, at most _DelayCompleted seconds.
    if (_DelayCompleted > 0)
        Invoke(kIncentivizedCompletedMethod, _DelayCompleted);
    else
        onShowIncentivizedAdCompleted();
}

// Serves success and failure alike, since the outcome is read from HasGettedADRewards at the
// finish.
void QxApplicationAndroidImp::OnIncentivizedResult() {
    // A pending delayed finish means the hide has already been seen, so both halves are in: the
    // timer is cancelled to keep it from finishing a second time.
    if (IsInvoking(kIncentivizedCompletedMethod)) {
        CancelInvoke(kIncentivizedCompletedMethod);
        onShowIncentivizedAdCompleted();
    } else {
        // The hide report still has to come; it finishes at once then.
        _DelayCompleted = 0;
    }
}

// Reached from the timer, from a hide with no wait left, or from a result after the hide. The
// handlers go before the callback runs, so a new show started by the callback keeps the ones it
// registers.
void QxApplicationAndroidImp::onShowIncentivizedAdCompleted() {
    RemoveIncentivizedHandlers();
    if (_lastCompleteIncentivizedADCallback)
        _lastCompleteIncentivizedADCallback(HasGettedADRewards);
}

bool QxApplicationAndroidImp::IsIncentivizedAdAvailable() {
    return IsIncentivizedAdAvailableForTag("");
}

bool QxApplicationAndroidImp::IsIncentivizedAdAvailableForTag(const std::string& tag) {
    return IsAdAvailable("IsIncentivizedAdAvailableForTag", tag);
}

// ---- Device, sharing, rating -------------------------------------------------------------------

void QxApplicationAndroidImp::ShowGifAds(int x, int y, int rotate, float scale) {
    mJavaClassUBridge.CallStatic("ShowGifAds", {HostArg::Int(x), HostArg::Int(y),
                                                HostArg::Int(rotate), HostArg::Float(scale)});
}

void QxApplicationAndroidImp::HideGifAds() {
    mJavaClassUBridge.CallStatic("HideGifAds");
}

void QxApplicationAndroidImp::SendEmail(const std::string& subject, const std::string& recipients,
                                        const std::string& emailBody) {
    mJavaClassUBridge.CallStatic("SendEmail", {Text(subject), Text(recipients), Text(emailBody)});
}

void QxApplicationAndroidImp::QuitApp() {
    mJavaClassUBridge.CallStatic("QuitApp");
}

void QxApplicationAndroidImp::RateByUrl() {
    mJavaClassUBridge.CallStatic("RateByUrl");
}

// Only writes a log line, in keeping with CanRateInGame, which answers false on this platform.
void QxApplicationAndroidImp::RateInGame() {
    Log::Write("未提供内评价");
}

void QxApplicationAndroidImp::TapticImpact(TapticImpactType type) {
    // A player who has never stored the setting gets the default 1, so haptics are on until
    // switched off.
    if (engine::PlayerPrefs::GetInt("is_vibrate_on", 1) == 0) return;
    // The enum's number crosses the bridge: Light is 0, Medium 1, Heavy 2. Renumbering the enum
    // would change what the host receives.
    mJavaClassUBridge.CallStatic("TapticImpact", {HostArg::Int(static_cast<int32_t>(type))});
}

void QxApplicationAndroidImp::Share(const std::string& text, const std::string& imagePath) {
    // The host shares the picture alone.
    mJavaClassUBridge.CallStatic("Share", {Text(imagePath)});
}

void QxApplicationAndroidImp::FBShareText(const std::string& text, const std::string& hashTag,
                                          TextCallback callback) {
    // Text and image shares use this one slot, so a second share started before the first has
    // reported replaces its receiver.
    mShareCallback = std::move(callback);
    mJavaClassUBridge.CallStatic("FBShareText", {Text(text), Text(hashTag)});
}

void QxApplicationAndroidImp::FBShareImage(const std::string& hashTag, const std::string& imagePath,
                                           TextCallback callback) {
    mShareCallback = std::move(callback);
    mJavaClassUBridge.CallStatic("FBShareImage", {Text(hashTag), Text(imagePath)});
}

// ---- Analytics ---------------------------------------------------------------------------------

void QxApplicationAndroidImp::AnalyticsCustom(const std::string& eventName,
                                              const engine::AnalyticsParams& parameters) {
    // The map crosses the bridge as a single encoded text.
    mJavaClassUBridge.CallStatic("AnalyticsCustom",
                                 {Text(eventName), Text(EncodeAnalyticsParams(parameters))});
}

void QxApplicationAndroidImp::AnalyticsCustom(const std::string& eventName, const std::string& key,
                                              const engine::AnalyticsValue& value) {
    // Wraps the pair in a one-entry map so that it is encoded exactly as the map form is.
    AnalyticsCustom(eventName, engine::AnalyticsParams{{key, value}});
}

void QxApplicationAndroidImp::AnalyticsCustom(const std::string& eventName) {
    // An explicit null keeps the host call at two arguments and marks an event without parameters,
    // as distinct from an encoded map.
    mJavaClassUBridge.CallStatic("AnalyticsCustom", {Text(eventName), HostArg::Null()});
}

void QxApplicationAndroidImp::AnalyticsCustomSingleParam(const std::string& eventName,
                                                         const engine::AnalyticsValue& parameter) {
    mJavaClassUBridge.CallStatic("AnalyticsCustomSingleParam",
                                 {Text(eventName), Text(AnalyticsValueText(parameter))});
}

void QxApplicationAndroidImp::UmengLevelStart(const std::string& level) {
    mJavaClassUBridge.CallStatic("UmengLevelStart", {Text(level)});
}

void QxApplicationAndroidImp::UmengLevelFail(const std::string& level) {
    mJavaClassUBridge.CallStatic("UmengLevelFail", {Text(level)});
}

void QxApplicationAndroidImp::UmengLevelFinish(const std::string& level) {
    mJavaClassUBridge.CallStatic("UmengLevelFinish", {Text(level)});
}

void QxApplicationAndroidImp::UmengSetUserLevel(int levelNo) {
    mJavaClassUBridge.CallStatic("UmengSetUserLevel", {HostArg::Int(levelNo)});
}

void QxApplicationAndroidImp::ReYunTrackEvent(const std::string& eventName) {
    mJavaClassUBridge.CallStatic("ReYunTrackEvent", {Text(eventName)});
}

// ---- Ad configuration (AppActivity) ------------------------------------------------------------

void QxApplicationAndroidImp::InitAvidlyAdConfigWithGameAccountId(const std::string& gameAccountId,
                                                                  bool completeTask, int isPaid,
                                                                  Callback callback) {
    // On other channels the host is not called and the callback is dropped without being run.
    // channel() asks the host again on each call.
    if (channel() != Channel::android_avidly) return;
    mJavaClassAppActivity.CallStatic("InitAvidlyAdConfigWithGameAccountId",
                                     {Text(gameAccountId), HostArg::Bool(completeTask),
                                      HostArg::Int(isPaid), Text(""), Text(""), HostArg::Int(-1)});
    _onAvidlyAdConfigDelayCallback = std::move(callback);
    // Restarts the delay: calls at 0 s and 0.6 s lead to one callback, the second one, at 1.6 s.
    CancelInvoke(kAvidlyConfigDelayMethod);
    Invoke(kAvidlyConfigDelayMethod, 1.0f);
}

// Runs on the timer alone, not on an answer from the host, so the callback does not prove that the
// configuration has arrived.
void QxApplicationAndroidImp::onAvidlyAdConfigDelay() {
    if (_onAvidlyAdConfigDelayCallback) _onAvidlyAdConfigDelayCallback();
}

std::map<std::string, std::string> QxApplicationAndroidImp::GetAvidlyAdConfigWithPlacementID(
    const std::string& placementID) {
    std::map<std::string, std::string> config;
    if (channel() != Channel::android_avidly) return config;
    std::optional<std::string> answer = mJavaClassAppActivity.CallStaticText(
        "GetAvidlyAdConfigWithPlacementID", {Text(placementID)});
    // A missing answer and an empty one both mean no configuration and are not logged as errors.
    if (!answer || answer->empty()) return config;
    // The last argument turns parse exceptions off; malformed text gives a discarded value, tested
    // next.
    nlohmann::json parsed = nlohmann::json::parse(*answer, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("GetAvidlyAdConfigWithPlacementID(" + placementID +
                   "): the host's answer is not a JSON object: " + *answer);
        return config;
    }
    // Strings are taken without their JSON quotes, while other values keep their JSON spelling:
    // "abc" becomes abc, 3 becomes 3, true becomes true, and a nested object becomes its compact
    // JSON text.
    for (const auto& [key, value] : parsed.items())
        config[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return config;
}

// ---- Leaderboard and achievements --------------------------------------------------------------

bool QxApplicationAndroidImp::leaderboardSupported() {
    return mJavaClassUBridge.CallStaticBool("IsLeaderboardSupported");
}

void QxApplicationAndroidImp::ReportScoreToLeaderboard(int64_t score, const std::string& boardId) {
    mJavaClassUBridge.CallStatic("ReportScoreToLeaderboard", {HostArg::Long(score), Text(boardId)});
}

bool QxApplicationAndroidImp::ShowLeaderboard() {
    mJavaClassUBridge.CallStatic("ShowLeaderboard");
    // The result tells whether the host supports leaderboards, not whether the screen opened; the
    // two achievement calls below answer the same way.
    return leaderboardSupported();
}

bool QxApplicationAndroidImp::ShowAchievements() {
    // The host's method name is singular, unlike this method's.
    mJavaClassUBridge.CallStatic("ShowAchievement");
    return leaderboardSupported();
}

bool QxApplicationAndroidImp::ReportAchievement(int64_t score, const std::string& boardId) {
    mJavaClassUBridge.CallStatic("ReportAchievement", {HostArg::Long(score), Text(boardId)});
    return leaderboardSupported();
}

// ---- Identity, sign-in, cross-promotion ---------------------------------------------------------

Channel QxApplicationAndroidImp::channel() {
    std::optional<std::string> answer = mJavaClassUBridge.CallStaticText("GetChannel");
    if (answer)
        if (std::optional<Channel> parsed = ChannelFromName(*answer)) return *parsed;
    // A missing answer appears in the log as null.
    Log::Error("GetChannel: the host's answer \"" + answer.value_or("null") +
               "\" names no channel; taking android_googleplay");
    return Channel::android_googleplay;
}

std::string QxApplicationAndroidImp::udid() {
    // A missing answer becomes an empty text, so callers need no separate null case.
    return mJavaClassUBridge.CallStaticText("GetUDID").value_or("");
}

void QxApplicationAndroidImp::Login() {
    mJavaClassUBridge.CallStatic("Login");
}

bool QxApplicationAndroidImp::FacebookHasAuthorized() {
    ReportNotSupported("FacebookHasAuthorized");
    return false;
}

std::string QxApplicationAndroidImp::FacebookUserId() {
    ReportNotSupported("FacebookUserId");
    return "";
}

// The callback is not run; the logged error is the only effect.
void QxApplicationAndroidImp::FacebookLogin(LoginCallback) {
    ReportNotSupported("FacebookLogin");
}

void QxApplicationAndroidImp::FacebookLogout() {
    ReportNotSupported("FacebookLogout");
}

bool QxApplicationAndroidImp::IsNeedShowMoreGame() {
    return mJavaClassUBridge.CallStaticBool("IsNeedShowMoreGame");
}

void QxApplicationAndroidImp::MoreGameClick() {
    mJavaClassUBridge.CallStatic("MoreGameClick");
}

// Only logs the address; nothing is opened and the host is not called.
void QxApplicationAndroidImp::OnMiniMoreGameClick(const std::string& url) {
    Log::Write("OnMiniMoreGameClick:" + url);
}

}  // namespace slingball
