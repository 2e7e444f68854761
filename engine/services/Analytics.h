#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One parameter value of an analytics event: an integer, a float, a double, a flag or a text.
// Floats and doubles are kept apart so each prints as its own shortest exact decimal.
class AnalyticsValue {
public:
    using Storage = std::variant<int64_t, float, double, bool, std::string>;

    AnalyticsValue(int v) : mValue(int64_t{v}) {}
    AnalyticsValue(long v) : mValue(int64_t{v}) {}
    AnalyticsValue(long long v) : mValue(int64_t{v}) {}
    AnalyticsValue(unsigned v) : mValue(int64_t{v}) {}
    AnalyticsValue(unsigned long v) : mValue(static_cast<int64_t>(v)) {}
    AnalyticsValue(unsigned long long v) : mValue(static_cast<int64_t>(v)) {}
    AnalyticsValue(float v) : mValue(v) {}
    AnalyticsValue(double v) : mValue(v) {}
    AnalyticsValue(bool v) : mValue(v) {}
    AnalyticsValue(const char* v) : mValue(std::string(v)) {}
    AnalyticsValue(std::string v) : mValue(std::move(v)) {}
    AnalyticsValue(std::string_view v) : mValue(std::string(v)) {}

    const Storage& Value() const { return mValue; }
    // The value as JSON text: 12, 0.5, 2.0, true, "text". Non-finite numbers give null.
    std::string ToJson() const;

    friend bool operator==(const AnalyticsValue&, const AnalyticsValue&) = default;

private:
    Storage mValue;
};

// Named values in the order they were first set; setting a name again replaces its value in
// place. That order is the order of the written JSON members.
class AnalyticsParams {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParams() = default;
    AnalyticsParams(std::initializer_list<Entry> entries);

    void Set(std::string_view name, AnalyticsValue value);
    // The value of `name`, or null.
    const AnalyticsValue* Find(std::string_view name) const;
    const std::vector<Entry>& Entries() const { return mEntries; }
    size_t Size() const { return mEntries.size(); }
    bool Empty() const { return mEntries.empty(); }

    friend bool operator==(const AnalyticsParams&, const AnalyticsParams&) = default;

private:
    std::vector<Entry> mEntries;
};

struct AnalyticsEvent {
    long long frame = 0;
    double time = 0;
    std::string name;
    AnalyticsParams params;
};

// The engine's analytics service: custom events with parameters, kept in memory (for tests and
// the headless runner) and, while a file is open, appended to it as one JSON line each:
//   {"frame":N,"time":S,"event":"levelstart","params":{...}}
// The same events give the same bytes: members in a fixed order, parameters in their order,
// numbers in their shortest exact form (a whole float or double keeps a ".0"). Each line is
// flushed when written. Main thread only.
class Analytics {
public:
    using Clock = std::function<std::pair<long long, double>()>;

    // The frame number and time stamped on each event; set by the engine. Without one, 0 and 0.
    static void SetClock(Clock clock);

    static void CustomEvent(std::string_view name);
    static void CustomEvent(std::string_view name, std::string_view key, AnalyticsValue value);
    static void CustomEvent(std::string_view name, const AnalyticsParams& params);

    // Every event since start or the last Clear, oldest first.
    static const std::vector<AnalyticsEvent>& Events();
    static void Clear();

    // Starts writing events to `file` (truncated; parent folders created). Returns false, with
    // the error logged, when the file cannot be written.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();

    // The JSON line of one event, without the line break.
    static std::string FormatLine(const AnalyticsEvent& event);

    // Back to the start-up state: no events, no file, no clock.
    static void Reset();
};

}  // namespace engine
