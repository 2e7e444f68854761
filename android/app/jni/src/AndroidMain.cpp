// The Android entry point: SDL's activity calls SDL_main on its native thread. The Java host
// bridge is installed first (its classes found through the activity's class loader, since a
// native thread sees only the system classes), then the game runs in its window as on the
// desktop, with the host's reports delivered every frame.
#include <SDL.h>
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "platform/jni/JniHostBridge.h"

namespace {

jobject ActivityClassLoader(JNIEnv* env) {
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) return nullptr;
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID getClassLoader =
        env->GetMethodID(activityClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(activity, getClassLoader) : nullptr;
    jobject global = loader ? env->NewGlobalRef(loader) : nullptr;
    env->DeleteLocalRef(activityClass);
    env->DeleteLocalRef(activity);
    if (loader) env->DeleteLocalRef(loader);
    return global;
}

}  // namespace

extern "C" int SDL_main(int argc, char** argv) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (env) env->GetJavaVM(&vm);
    slingball::HostBridge::Install(
        std::make_shared<slingball::JniHostBridge>(vm, env ? ActivityClassLoader(env) : nullptr));

    std::vector<std::string> args(argv + 1, argv + argc);
    args.push_back("--data-dir");
    args.push_back(SDL_AndroidGetInternalStoragePath());
    std::string error;
    auto options = slingball::ParseCommandLine(args, error);
    if (!options) {
        SDL_Log("slingball: %s", error.c_str());
        return 2;
    }
    return slingball::RunGame(*options);
}
