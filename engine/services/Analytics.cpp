/*
 * Stamps custom events, keeps them in memory and writes them as JSON lines while a file is open.
 * The CustomEvent overloads all end in Record, which reads the clock, writes the line and then
 * stores the event. Clock, list and file live in one static state without a lock. Clear empties
 * just the list, while Reset also closes the file and drops the clock.
 */
#include "engine/services/Analytics.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Shortest text that reads back as the same value; ".0" keeps a whole number a float in JSON.
template <class F>
std::string FormatFloat(F value) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    // The overload for F matters: 0.1f prints as 0.1, while the same value widened to double would
    // print 0.10000000149011612.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // 2.0 comes out of to_chars as "2" and becomes "2.0"; "1e+20" has an exponent and is left as
    // it is.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string QuoteJson(std::string_view text) {
    // With the replace handler, invalid UTF-8 becomes the replacement character; the default
    // handler would throw.
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct AnalyticsState {
    Analytics::Clock clock;
    std::vector<AnalyticsEvent> events;
    std::FILE* file = nullptr;
    std::string filePath;

    ~AnalyticsState() {
        if (file) std::fclose(file);
    }
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

void Record(std::string_view name, AnalyticsParams params) {
    AnalyticsState& s = State();
    AnalyticsEvent event;
    if (s.clock) std::tie(event.frame, event.time) = s.clock();
    event.name = std::string(name);
    event.params = std::move(params);
    // The line is formatted before the event is moved into the list below. A failed write is
    // logged, and the event is still kept in memory.
    if (s.file) {
        std::string line = Analytics::FormatLine(event);
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() ||
            std::fflush(s.file) != 0) {
            Log::Error("Analytics: " + s.filePath + ": cannot write the event \"" + event.name +
                       "\"");
        }
    }
    s.events.push_back(std::move(event));
}

}  // namespace

std::string AnalyticsValue::ToJson() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return QuoteJson(v);
            else
                return FormatFloat(v);
        },
        mValue);
}

AnalyticsParams::AnalyticsParams(std::initializer_list<Entry> entries) {
    // Going through Set gives repeated names the same treatment: a=1, b=2, a=3 ends as a=3, b=2.
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

void AnalyticsParams::Set(std::string_view name, AnalyticsValue value) {
    for (Entry& entry : mEntries) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    mEntries.emplace_back(std::string(name), std::move(value));
}

// The pointer leads into mEntries, so setting a new name afterwards can leave it dangling.
const AnalyticsValue* AnalyticsParams::Find(std::string_view name) const {
    for (const Entry& entry : mEntries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

void Analytics::SetClock(Clock clock) {
    State().clock = std::move(clock);
}

void Analytics::CustomEvent(std::string_view name) {
    Record(name, {});
}

void Analytics::CustomEvent(std::string_view name, std::string_view key, AnalyticsValue value) {
    AnalyticsParams params;
    params.Set(key, std::move(value));
    Record(name, std::move(params));
}

void Analytics::CustomEvent(std::string_view name, const AnalyticsParams& params) {
    Record(name, params);
}

// Refers to the live list: later events show up in it, and recording one can invalidate references
// to its elements.
const std::vector<AnalyticsEvent>& Analytics::Events() {
    return State().events;
}

void Analytics::Clear() {
    State().events.clear();
}

bool Analytics::OpenFile(const std::filesystem::path& file) {
    // The previous file is closed first, so after a failed open no file is active and events go to
    // memory alone.
    CloseFile();
    AnalyticsState& s = State();
    std::error_code ec;
    // Passing ec stops this from throwing; a folder that could not be made shows up as a failed
    // fopen.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps the line break a single byte on Windows too.
    s.file = std::fopen(file.string().c_str(), "wb");
    if (!s.file) {
        Log::Error("Analytics: " + file.string() + ": cannot open the events file for writing");
        return false;
    }
    s.filePath = file.string();
    return true;
}

void Analytics::CloseFile() {
    AnalyticsState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath.clear();
}

// Joined by hand to keep the parameters in the order they were set; nlohmann's default object type
// would sort its keys.
std::string Analytics::FormatLine(const AnalyticsEvent& event) {
    std::string line = "{\"frame\":" + std::to_string(event.frame) +
                       ",\"time\":" + FormatFloat(event.time) +
                       ",\"event\":" + QuoteJson(event.name) + ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : event.params.Entries()) {
        if (!first) line += ',';
        first = false;
        line += QuoteJson(key);
        line += ':';
        line += value.ToJson();
    }
    line += "}}";
    return line;
}

void Analytics::Reset() {
    CloseFile();
    State().events.clear();
    State().clock = nullptr;
}

}  // namespace engine
