#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace slingball {

// One argument of a static call into the host application. The host's methods are typed, so an
// argument keeps its exact kind: a 32-bit int, a 64-bit long, a float, a boolean, a text or a
// null text.
class HostArg {
public:
    struct NullText {
        friend bool operator==(NullText, NullText) = default;
    };
    using Value = std::variant<int32_t, int64_t, float, bool, std::string, NullText>;

    static HostArg Int(int32_t v) { return HostArg(Value(std::in_place_type<int32_t>, v)); }
    static HostArg Long(int64_t v) { return HostArg(Value(std::in_place_type<int64_t>, v)); }
    static HostArg Float(float v) { return HostArg(Value(std::in_place_type<float>, v)); }
    static HostArg Bool(bool v) { return HostArg(Value(std::in_place_type<bool>, v)); }
    static HostArg Text(std::string_view v) {
        return HostArg(Value(std::in_place_type<std::string>, std::string(v)));
    }
    static HostArg Null() { return HostArg(Value(std::in_place_type<NullText>)); }
    // A text, or a null text when there is none.
    static HostArg OptionalText(const std::optional<std::string>& v) {
        return v ? Text(*v) : Null();
    }

    const Value& value() const { return mValue; }
    // "int 3", "long 100", "float 1.5", "bool true", "text \"Banner\"", "null": the form the
    // recording bridge and the error lines use.
    std::string Describe() const;

    friend bool operator==(const HostArg&, const HostArg&) = default;

private:
    explicit HostArg(Value value) : mValue(std::move(value)) {}
    Value mValue;
};

using HostArgs = std::vector<HostArg>;

// The game's view of the host application's bridge classes: static methods called by class
// name ("com.qxgame.UBridge"), method name and typed arguments, answering nothing, a boolean or
// a text (possibly null). On a phone this sits on the host's native interface; tests use a
// recording bridge. The host answers asynchronous events by messages to the scene object
// "__qxapplication__", not through this interface. Main thread only.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Looks the class up once, before its first call; false when the host has no such class.
    virtual bool OpenClass(std::string_view className) = 0;
    virtual void CallStatic(std::string_view className, std::string_view method,
                            const HostArgs& args) = 0;
    virtual bool CallStaticBool(std::string_view className, std::string_view method,
                                const HostArgs& args) = 0;
    // The returned text; nothing for a null answer.
    virtual std::optional<std::string> CallStaticText(std::string_view className,
                                                      std::string_view method,
                                                      const HostArgs& args) = 0;

    // The bridge the Android implementation of the facade talks to; none until the host
    // (or a test) installs one.
    static void Install(std::shared_ptr<HostBridge> bridge);
    static std::shared_ptr<HostBridge> Installed();
};

// A handle on one opened host class: the class name and the bridge it is reached through. An
// empty handle (no bridge) answers every call with nothing, false or a null text.
class HostClass {
public:
    HostClass() = default;
    // Opens the class through `bridge`; an empty handle, with the fault logged, when there is no
    // bridge or the host lacks the class.
    static HostClass Open(std::shared_ptr<HostBridge> bridge, std::string className);

    const std::string& Name() const { return mName; }
    bool IsOpen() const { return mBridge != nullptr; }

    void CallStatic(std::string_view method, const HostArgs& args = {}) const;
    bool CallStaticBool(std::string_view method, const HostArgs& args = {}) const;
    std::optional<std::string> CallStaticText(std::string_view method,
                                              const HostArgs& args = {}) const;

private:
    HostClass(std::shared_ptr<HostBridge> bridge, std::string className)
        : mBridge(std::move(bridge)), mName(std::move(className)) {}

    std::shared_ptr<HostBridge> mBridge;
    std::string mName;
};

}  // namespace slingball
