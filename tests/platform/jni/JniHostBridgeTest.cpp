/*
 * Runs the Android facade against real Java classes in a JVM inside the test process, covering
 * both directions of the bridge. Outgoing calls are recorded on the Java side and fetched back as
 * text through Calls(). Reports from Java are queued and reach the facade only when a later frame
 * delivers them, so the tests call Step or RunFor before looking at a result. The JVM and its
 * static Java state outlive each test, so SetUp and TearDown bring that state back to a known
 * point.
 */
#include "platform/jni/JniHostBridge.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/RemoteSettings.h"
#include "platform/QxApplicationAndroidImp.h"
#include "platform/jni/HostMessagePump.h"
#include "tests/platform/AndroidCallCases.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {
namespace {

constexpr const char* kUBridge = "com.qxgame.UBridge";

// One JVM for the process (a process can start only one), over the test host classes.
JavaVM* TestJvm() {
    // The static local runs the start-up once. A failed start is remembered as null as well, so
    // later tests stop at SetUp's assertion instead of trying again.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + SLINGBALL_JNI_TEST_CLASSES;
        JavaVMOption options[2];
        // JNI takes a plain char pointer here, so classPath has to stay alive and unchanged until
        // JNI_CreateJavaVM returns.
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // the JVM leaves signals alone
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // With JNI_FALSE an option the JVM does not know makes the start fail instead of being
        // skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// The Android facade over the JNI bridge and the test host classes in a real JVM; the host's
// reports come back through the native report channel and the message pump.
class JniHostBridgeTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NE(TestJvm(), nullptr) << "the JVM did not start";
        engine::PlayerPrefs::DeleteAll();
        engine::RemoteSettings::Reset();
        engine::Analytics::Reset();
        engine::AudioListener::volume = 1;
        bridge = std::make_shared<JniHostBridge>(TestJvm());
        // Installed before the facade is created, so the facade finds this bridge from its first
        // host call on.
        HostBridge::Install(bridge);
        HostMessagePump::Ensure();
        app = engine::GameObject::Create("facade")->AddComponent<QxApplicationAndroidImp>();
        app->CanShowBannerRemote = true;
        // Takes and discards what Java has recorded so far, including calls from creating the
        // facade, so a test sees only its own.
        Calls();
    }
    void TearDown() override {
        // Some tests switch Java to "hide-only". That setting lives in the shared JVM, so it is
        // put back here for the next test.
        bridge->CallStatic(kUBridge, "AnswerRewarded", {HostArg::Text("complete-then-hide")});
        JniHostBridge::DeliverMessages();  // reports still queued go to this test's facade
        EngineFixture::TearDown();
        HostBridge::Install(nullptr);
        engine::Log::SetEnabled(true);
    }

    // The calls the Java side recorded since the last look.
    Strings Calls() {
        // Java returns the calls as one text with a line for each call. A null answer becomes an
        // empty text and so an empty list.
        std::optional<std::string> all = bridge->CallStaticText(kUBridge, "TakeCalls", {});
        Strings calls;
        std::istringstream in(all.value_or(""));
        for (std::string line; std::getline(in, line);) calls.push_back(line);
        return calls;
    }

    std::shared_ptr<JniHostBridge> bridge;
    QxApplicationAndroidImp* app = nullptr;
};

TEST_F(JniHostBridgeTest, SignaturesFollowTheArgumentKinds) {
    // The second argument picks the return type. 'V' and 'Z' are JNI's own codes for void and
    // boolean, while 'T' is expanded to the String class, as the last check shows. A null argument
    // is typed as a String too.
    EXPECT_EQ(JniHostBridge::Signature({}, 'V'), "()V");
    EXPECT_EQ(JniHostBridge::Signature({HostArg::Int(1), HostArg::Long(2), HostArg::Float(3),
                                        HostArg::Bool(true), HostArg::Text("x"), HostArg::Null()},
                                       'Z'),
              "(IJFZLjava/lang/String;Ljava/lang/String;)Z");
    EXPECT_EQ(JniHostBridge::Signature({}, 'T'), "()Ljava/lang/String;");
}

class JniCallsTest : public JniHostBridgeTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(JniCallsTest, ReachJavaWithTheseTypesAndValues) {
    // The capture also feeds the loop below, which fails the case if a logged line mentions the
    // host bridge, even when the recorded calls match.
    engine::LogCapture capture;  // operations that only log
    GetParam().run(*app);
    EXPECT_EQ(Calls(), GetParam().calls);
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("host bridge"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, JniCallsTest, ::testing::ValuesIn(AndroidCallCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// One check for each way of answering: plain text, text turned into an enum value, a boolean, and
// text parsed into a map of settings.
TEST_F(JniHostBridgeTest, AnswersComeBackFromJava) {
    EXPECT_EQ(app->udid(), "udid-from-java");
    EXPECT_EQ(app->channel(), Channel::android_avidly);
    EXPECT_TRUE(app->IsIncentivizedAdAvailable());
    EXPECT_EQ(app->GetAvidlyAdConfigWithPlacementID("reward"),
              (std::map<std::string, std::string>{{"cap", "3"}, {"unit", "reward-1"}}));
}

TEST_F(JniHostBridgeTest, AJavaExceptionIsCaughtAndLoggedAndTheGameGoesOn) {
    engine::LogCapture log;
    bridge->CallStatic(kUBridge, "Explode", {});
    EXPECT_TRUE(
        log.Contains("com.qxgame.UBridge.Explode()V threw java.lang.IllegalStateException: boom"));
    // A call that throws has no answer to give, so the bool form falls back to false.
    EXPECT_FALSE(bridge->CallStaticBool(kUBridge, "ExplodeAsking", {}));
    EXPECT_TRUE(log.Contains("threw java.lang.IllegalArgumentException: no answer"));
    // JNI does not allow ordinary calls while an exception is pending, so a working Login shows
    // that the bridge cleared both exceptions.
    app->Login();
    EXPECT_EQ(Calls(), (Strings{"UBridge.Login()"}));
}

TEST_F(JniHostBridgeTest, AMissingClassOrMethodIsALoggedErrorAndTheGameGoesOn) {
    engine::LogCapture log;
    HostClass missing = HostClass::Open(bridge, "com.qxgame.NoSuchHost");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(log.Contains("the host has no class com.qxgame.NoSuchHost"));
    // The signature comes from the arguments passed, so one Int and no result look for "(I)V".
    // Java overloads are told apart this way, and a wrong argument kind counts as a missing
    // method.
    bridge->CallStatic(kUBridge, "NoSuchMethod", {HostArg::Int(1)});
    EXPECT_TRUE(log.Contains("the host has no static method com.qxgame.UBridge.NoSuchMethod(I)V"));
    // A method of that name with other argument types is not called either.
    bridge->CallStatic(kUBridge, "TapticImpact", {HostArg::Text("Heavy")});
    EXPECT_TRUE(
        log.Contains("no static method com.qxgame.UBridge.TapticImpact(Ljava/lang/String;)V"));
    EXPECT_EQ(bridge->CallStaticText(kUBridge, "NoSuchText", {}), std::nullopt);
    app->QuitApp();
    // Only QuitApp is listed: the failed lookups above ran no Java code, and the bridge still
    // works after them.
    EXPECT_EQ(Calls(), (Strings{"UBridge.QuitApp()"}));
}

TEST_F(JniHostBridgeTest, RewardedHandshakeWithJavaAnsweringAtOnce) {
    std::optional<bool> result;
    app->ShowIncentivizedAd([&](bool ok) { result = ok; });
    // An empty optional means the callback has not run, which differs from a callback that
    // reported false.
    EXPECT_FALSE(result) << "the reports arrive in a later frame, on the main thread";
    Step();
    EXPECT_EQ(result, true);
    EXPECT_EQ(engine::AudioListener::volume, 1) << "muted on show, back on hide";
}

TEST_F(JniHostBridgeTest, RewardedHandshakeWithTheCompletionDelayedAfterTheHide) {
    bridge->CallStatic(kUBridge, "AnswerRewarded", {HostArg::Text("hide-only")});
    std::optional<bool> result;
    app->ShowIncentivizedAd([&](bool ok) { result = ok; });
    Step();
    EXPECT_FALSE(result) << "waiting up to 2 s for the result after the hide";
    // 1.0 s keeps the late completion inside the 2 s wait; the report then needs one more Step to
    // be delivered.
    RunFor(1.0);
    bridge->CallStatic(kUBridge, "ReportCompleted", {HostArg::Text("")});
    Step();
    EXPECT_EQ(result, true);
}

TEST_F(JniHostBridgeTest, RewardedHandshakeWithoutAResultReportsFalseAfterTheWait) {
    bridge->CallStatic(kUBridge, "AnswerRewarded", {HostArg::Text("hide-only")});
    std::optional<bool> result;
    app->ShowIncentivizedAd([&](bool ok) { result = ok; });
    // 1.9 s is just short of the 2 s wait and the further 0.2 s passes it, so the two checks
    // enclose the moment when false is reported.
    RunFor(1.9);
    EXPECT_FALSE(result);
    RunFor(0.2);
    EXPECT_EQ(result, false);
}

TEST_F(JniHostBridgeTest, AReportToAnObjectThatIsGoneIsLogged) {
    engine::LogCapture log;
    JniHostBridge::QueueMessage("__nobody__", "callback_didHideAdWithTag", "");
    // The count covers messages taken from the queue, so a report that finds no receiver still
    // counts as 1.
    EXPECT_EQ(JniHostBridge::DeliverMessages(), 1);
    EXPECT_TRUE(
        log.Contains("no object \"__nobody__\" takes the report callback_didHideAdWithTag"));
}

}  // namespace
}  // namespace slingball::test
