/*
 * Holds the process-wide bridge to the host and forwards static calls to it through class handles.
 * HostClass::Open checks the bridge and the class once; a handle that passes keeps both, and its
 * calls go straight to the bridge with the class name added. A handle that fails stays empty, so
 * callers can use it without checking.
 */
#include "platform/HostBridge.h"

#include <charconv>

#include "engine/core/Log.h"

namespace slingball {
namespace {

std::shared_ptr<HostBridge>& InstalledBridge() {
    // Built on first use, so installing a bridge during static initialization works whatever the
    // order of the source files.
    static std::shared_ptr<HostBridge> bridge;
    return bridge;
}

std::string FloatText(float v) {
    // Ample for the shortest form of a float, so the error code needs no test; 2.0f becomes "2".
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string HostArg::Describe() const {
    struct Visitor {
        std::string operator()(int32_t v) const { return "int " + std::to_string(v); }
        std::string operator()(int64_t v) const { return "long " + std::to_string(v); }
        std::string operator()(float v) const { return "float " + FloatText(v); }
        std::string operator()(bool v) const { return v ? "bool true" : "bool false"; }
        std::string operator()(const std::string& v) const { return "text \"" + v + "\""; }
        std::string operator()(NullText) const { return "null"; }
    };
    return std::visit(Visitor{}, mValue);
}

void HostBridge::Install(std::shared_ptr<HostBridge> bridge) {
    // Handles opened earlier share ownership of the previous bridge and go on using it; passing
    // null leaves none installed for later ones.
    InstalledBridge() = std::move(bridge);
}

std::shared_ptr<HostBridge> HostBridge::Installed() {
    return InstalledBridge();
}

HostClass HostClass::Open(std::shared_ptr<HostBridge> bridge, std::string className) {
    if (!bridge) {
        engine::Log::Error("host bridge: none installed; calls to " + className + " go nowhere");
        return {};
    }
    if (!bridge->OpenClass(className)) {
        engine::Log::Error("host bridge: the host has no class " + className +
                           "; calls to it go nowhere");
        return {};
    }
    // Moved only here, after the checks and log lines above have used both values.
    return HostClass(std::move(bridge), std::move(className));
}

void HostClass::CallStatic(std::string_view method, const HostArgs& args) const {
    if (mBridge) mBridge->CallStatic(mName, method, args);
}

bool HostClass::CallStaticBool(std::string_view method, const HostArgs& args) const {
    // False means either an empty handle or the host's own answer; IsOpen tells them apart.
    return mBridge && mBridge->CallStaticBool(mName, method, args);
}

std::optional<std::string> HostClass::CallStaticText(std::string_view method,
                                                     const HostArgs& args) const {
    // The same result as a null text from the host.
    if (!mBridge) return std::nullopt;
    return mBridge->CallStaticText(mName, method, args);
}

}  // namespace slingball
