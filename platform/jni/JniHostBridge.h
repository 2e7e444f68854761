#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/HostBridge.h"

namespace slingball {

// The host bridge over the Java native interface: each call is a static method of a Java class
// ("com.qxgame.UBridge"), its signature built from the arguments' kinds (int I, long J, float F,
// boolean Z, text and null String) and the answer's (void, boolean, String). A class or method
// the host lacks, and an exception the Java side throws, are logged (naming the class, method
// and signature, and the exception) and answered with nothing, false or null: the game goes on.
//
// The host's reports come back through the native method
//   static native void SendMessageToGame(String objectName, String method, String argument)
// of any opened class that declares it: they are queued (the host may call from another thread)
// and DeliverMessages hands them, on the main thread, to engine::SendMessage, so that
// "__qxapplication__" receives them by method name (opening such a class starts the
// HostMessagePump that does this every frame). Main thread only, apart from the queue.
class JniHostBridge : public HostBridge {
public:
    static constexpr const char* kMessageMethod = "SendMessageToGame";
    static constexpr const char* kMessageSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    // `classLoader` (a global reference, or null) finds the host's classes where FindClass
    // cannot (a native thread on Android sees only the system classes).
    explicit JniHostBridge(JavaVM* vm, jobject classLoader = nullptr);
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    bool OpenClass(std::string_view className) override;
    void CallStatic(std::string_view className, std::string_view method,
                    const HostArgs& args) override;
    bool CallStaticBool(std::string_view className, std::string_view method,
                        const HostArgs& args) override;
    std::optional<std::string> CallStaticText(std::string_view className, std::string_view method,
                                              const HostArgs& args) override;

    // The JNI signature of a call: "(ZLjava/lang/String;)V".
    static std::string Signature(const HostArgs& args, char answer);

    // Delivers the queued host messages, oldest first; returns how many. Main thread.
    static int DeliverMessages();
    // Queues one host message (what the native method does).
    static void QueueMessage(std::string objectName, std::string method, std::string argument);

private:
    enum class Answer { Void, Bool, Text };
    struct CallResult {
        bool ok = false;
        jvalue value{};
    };

    JNIEnv* Env();
    jclass FindClass(JNIEnv* env, const std::string& className);
    CallResult Call(std::string_view className, std::string_view method, const HostArgs& args,
                    Answer answer);
    // Logs and clears a pending Java exception; true when there was one.
    bool ReportException(JNIEnv* env, const std::string& where);

    JavaVM* mVm;
    jobject mClassLoader;
    std::map<std::string, jclass, std::less<>> mClasses;  // global references
};

}  // namespace slingball
