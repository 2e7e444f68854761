/*
 * Turns calls given by class and method name into static Java calls, and carries the host's
 * reports back. Outgoing calls meet in Call, which builds the signature, opens the class on first
 * use, finds the method, converts the arguments, invokes it and clears any exception before the
 * result is used. Reports go the other way: the native method that OpenClass registers appends to
 * a process-wide queue, which DeliverMessages empties. The queue has a lock but the class cache
 * mClasses has none, so outgoing calls must stay on one thread.
 */
#include "platform/jni/JniHostBridge.h"

#include <deque>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/jni/HostMessagePump.h"

namespace slingball {
namespace {

using engine::Log;

struct HostMessage {
    std::string objectName, method, argument;
};

struct MessageQueue {
    std::mutex mutex;
    std::deque<HostMessage> messages;
};

// A function-local static is built on first use, even if several threads arrive at once. It
// belongs to no bridge instance, because the native method that fills it has no bridge pointer.
MessageQueue& Queue() {
    static MessageQueue queue;
    return queue;
}

// A null reference and a failed GetStringUTFChars both give empty text, so a caller that must tell
// null from empty checks first, as CallStaticText does.
std::string JavaText(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return result;
}

// Runs on whichever thread the Java side calls from, so it does no game work. The texts are copied
// because the jstring references end when this function returns.
void JNICALL SendMessageToGame(JNIEnv* env, jclass, jstring objectName, jstring method,
                               jstring argument) {
    JniHostBridge::QueueMessage(JavaText(env, objectName), JavaText(env, method),
                                JavaText(env, argument));
}

// 'T' is this file's own mark for String, which Signature spells out; the other letters are JNI's.
// A null text shares it, so it selects the same Java method as a real string.
char KindLetter(const HostArg& arg) {
    struct Visitor {
        char operator()(int32_t) const { return 'I'; }
        char operator()(int64_t) const { return 'J'; }
        char operator()(float) const { return 'F'; }
        char operator()(bool) const { return 'Z'; }
        char operator()(const std::string&) const { return 'T'; }
        char operator()(HostArg::NullText) const { return 'T'; }
    };
    return std::visit(Visitor{}, arg.value());
}

std::string Describe(std::string_view className, std::string_view method, const std::string& sig) {
    return std::string(className) + "." + std::string(method) + sig;
}

}  // namespace

// The class loader reference is kept as given and not released by the destructor, so it must stay
// valid as long as the bridge.
JniHostBridge::JniHostBridge(JavaVM* vm, jobject classLoader)
    : mVm(vm), mClassLoader(classLoader) {}

JniHostBridge::~JniHostBridge() {
    JNIEnv* env = Env();
    if (!env) return;
    for (auto& [name, cls] : mClasses) env->DeleteGlobalRef(cls);
}

// A JNIEnv belongs to one thread, so it is asked for each time instead of being stored. A thread
// the VM does not know yet is attached first; null means no Java call is possible.
JNIEnv* JniHostBridge::Env() {
    JNIEnv* env = nullptr;
    if (!mVm) return nullptr;
    if (mVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED &&
        mVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    return env;
}

// An int and a text with answer 'Z' give "(ILjava/lang/String;)Z".
std::string JniHostBridge::Signature(const HostArgs& args, char answer) {
    std::string sig = "(";
    for (const HostArg& arg : args) {
        const char kind = KindLetter(arg);
        sig += kind == 'T' ? std::string("Ljava/lang/String;") : std::string(1, kind);
    }
    sig += ")";
    sig += answer == 'T' ? std::string("Ljava/lang/String;") : std::string(1, answer);
    return sig;
}

bool JniHostBridge::ReportException(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the lookups below: most JNI functions may not be called while an exception
    // is pending. The toString call can throw as well; that second exception is cleared and the
    // text stays "an exception".
    env->ExceptionClear();
    std::string text = "an exception";
    if (jclass object = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else
                text = JavaText(env, described);
            if (described) env->DeleteLocalRef(described);
        }
        env->DeleteLocalRef(object);
    }
    env->DeleteLocalRef(thrown);
    Log::Error("host bridge: " + where + " threw " + text);
    return true;
}

// The loader's loadClass takes the dotted name, JNI's FindClass the slashed one:
// "com.qxgame.UBridge" becomes "com/qxgame/UBridge". A failed lookup may leave a Java exception
// pending, which OpenClass reports and clears. The result is a local reference that the caller
// releases.
jclass JniHostBridge::FindClass(JNIEnv* env, const std::string& className) {
    if (mClassLoader) {
        jclass loaderClass = env->GetObjectClass(mClassLoader);
        jmethodID loadClass =
            env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
        if (!loadClass) return nullptr;
        jstring name = env->NewStringUTF(className.c_str());
        auto found = static_cast<jclass>(env->CallObjectMethod(mClassLoader, loadClass, name));
        env->DeleteLocalRef(name);
        return found;
    }
    std::string path = className;
    for (char& c : path)
        if (c == '.') c = '/';
    return env->FindClass(path.c_str());
}

bool JniHostBridge::OpenClass(std::string_view className) {
    if (mClasses.count(className)) return true;
    JNIEnv* env = Env();
    if (!env) {
        Log::Error("host bridge: no Java environment on this thread");
        return false;
    }
    const std::string name(className);
    jclass local = FindClass(env, name);
    // ReportException stands first so that a pending exception is cleared even when no class was
    // found.
    if (ReportException(env, "looking up " + name) || !local) return false;
    // A local reference would not outlast the current native call, so the cache needs a global
    // one.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    // Cached before the report channel is tried: a class without one, or whose registration fails,
    // still counts as open.
    mClasses.emplace(name, global);

    // The report channel, where the class offers it.
    if (env->GetStaticMethodID(global, kMessageMethod, kMessageSignature)) {
        // The casts are needed because the JDK's JNINativeMethod declares these fields as plain
        // char*.
        JNINativeMethod native{const_cast<char*>(kMessageMethod),
                               const_cast<char*>(kMessageSignature),
                               reinterpret_cast<void*>(&SendMessageToGame)};
        if (env->RegisterNatives(global, &native, 1) != JNI_OK)
            ReportException(env, "registering " + name + "." + kMessageMethod);
        else if (engine::Engine::TryCurrent())
            HostMessagePump::Ensure();
    } else {
        env->ExceptionClear();  // the class has no report channel
    }
    return true;
}

// On failure the result has ok false and a zeroed value. After a successful Text call the caller
// owns the returned local reference.
JniHostBridge::CallResult JniHostBridge::Call(std::string_view className, std::string_view method,
                                              const HostArgs& args, Answer answer) {
    CallResult result;
    const char answerLetter = answer == Answer::Void ? 'V' : answer == Answer::Bool ? 'Z' : 'T';
    const std::string sig = Signature(args, answerLetter);
    const std::string where = Describe(className, method, sig);
    JNIEnv* env = Env();
    if (!env) {
        Log::Error("host bridge: no Java environment for " + where);
        return result;
    }
    auto cls = mClasses.find(className);
    if (cls == mClasses.end()) {
        if (!OpenClass(className)) {
            Log::Error("host bridge: the host has no class " + std::string(className) + "; " +
                       where + " is not called");
            return result;
        }
        cls = mClasses.find(className);
    }
    const std::string methodName(method);
    // The match is on the exact signature: an int32_t argument gives "(I)V" and does not find a
    // Java method that takes a long, "(J)V".
    jmethodID id = env->GetStaticMethodID(cls->second, methodName.c_str(), sig.c_str());
    if (!id) {
        env->ExceptionClear();
        Log::Error("host bridge: the host has no static method " + where);
        return result;
    }

    // Each jvalue is a union, so the visitor must fill the member that fits the letter in the
    // signature. The strings it creates are also noted in texts for release after the call.
    std::vector<jvalue> values(args.size());
    std::vector<jstring> texts;
    for (size_t i = 0; i < args.size(); ++i) {
        struct Visitor {
            JNIEnv* env;
            jvalue& v;
            std::vector<jstring>& texts;
            void operator()(int32_t x) const { v.i = x; }
            void operator()(int64_t x) const { v.j = x; }
            void operator()(float x) const { v.f = x; }
            void operator()(bool x) const { v.z = x ? JNI_TRUE : JNI_FALSE; }
            void operator()(const std::string& x) const {
                v.l = env->NewStringUTF(x.c_str());
                texts.push_back(static_cast<jstring>(v.l));
            }
            void operator()(HostArg::NullText) const { v.l = nullptr; }
        };
        std::visit(Visitor{env, values[i], texts}, args[i].value());
    }

    const jvalue* argv = values.empty() ? nullptr : values.data();
    switch (answer) {
        case Answer::Void:
            env->CallStaticVoidMethodA(cls->second, id, argv);
            break;
        case Answer::Bool:
            result.value.z = env->CallStaticBooleanMethodA(cls->second, id, argv);
            break;
        case Answer::Text:
            result.value.l = env->CallStaticObjectMethodA(cls->second, id, argv);
            break;
    }
    // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so the
    // strings are released on both paths.
    for (jstring text : texts) env->DeleteLocalRef(text);
    if (ReportException(env, where)) {
        // What a call returned after throwing has no meaning, so it is wiped.
        result.value = jvalue{};
        return result;
    }
    result.ok = true;
    return result;
}

void JniHostBridge::CallStatic(std::string_view className, std::string_view method,
                               const HostArgs& args) {
    Call(className, method, args, Answer::Void);
}

bool JniHostBridge::CallStaticBool(std::string_view className, std::string_view method,
                                   const HostArgs& args) {
    CallResult result = Call(className, method, args, Answer::Bool);
    return result.ok && result.value.z == JNI_TRUE;
}

std::optional<std::string> JniHostBridge::CallStaticText(std::string_view className,
                                                         std::string_view method,
                                                         const HostArgs& args) {
    CallResult result = Call(className, method, args, Answer::Text);
    // A Java null and a failed call both give nullopt, while an empty Java string gives an empty
    // text.
    if (!result.ok || !result.value.l) return std::nullopt;
    JNIEnv* env = Env();
    auto text = static_cast<jstring>(result.value.l);
    std::string answer = JavaText(env, text);
    env->DeleteLocalRef(text);
    return answer;
}

void JniHostBridge::QueueMessage(std::string objectName, std::string method, std::string argument) {
    MessageQueue& queue = Queue();
    std::lock_guard lock(queue.mutex);
    queue.messages.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

int JniHostBridge::DeliverMessages() {
    std::deque<HostMessage> due;
    {
        MessageQueue& queue = Queue();
        std::lock_guard lock(queue.mutex);
        // The swap keeps the lock short and lets handlers run without it. A handler that causes
        // another report would otherwise block on the mutex its own thread holds; now that report
        // waits for the next call.
        due.swap(queue.messages);
    }
    for (const HostMessage& m : due)
        if (!engine::SendMessage(m.objectName, m.method, m.argument))
            Log::Error("host bridge: no object \"" + m.objectName + "\" takes the report " +
                       m.method);
    // Counts the reports taken from the queue, including those that found no receiver.
    return static_cast<int>(due.size());
}

}  // namespace slingball
