/*
 * Sends each line to one destination: the newest open capture, else the added sinks, else standard
 * error. One mutex guards all the state and stays locked while sinks run, so a sink must not call
 * back into the log.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    int nextId = 1;
    struct Entry {
        Log::Sink sink;
        bool recordWhenDisabled;
    };
    std::map<int, Entry> sinks;
    std::vector<std::vector<std::string>*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

void Emit(std::string_view line, bool force) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Comes before the enabled test, so captures also get lines while the log is off. With nested
    // captures only the innermost receives the line.
    if (!s.captures.empty()) {
        s.captures.back()->emplace_back(line);
        return;
    }
    bool shown = force || s.enabled;
    if (s.sinks.empty()) {
        if (shown) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        return;
    }
    for (auto& [id, entry] : s.sinks)
        if (shown || entry.recordWhenDisabled) entry.sink(line);
}

}  // namespace

void Log::Write(std::string_view line) {
    Emit(line, false);
}

void Log::Error(std::string_view line) {
    Emit(line, true);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::IsEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

int Log::AddSink(Sink sink, bool recordWhenDisabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count upwards and are not reused, so an old id cannot remove a newer sink.
    int id = s.nextId++;
    s.sinks.emplace(id, LogState::Entry{std::move(sink), recordWhenDisabled});
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(&mLines);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& captures = State().captures;
    // Erased by address, not popped, so captures may end in any order.
    std::erase(captures, &mLines);
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: "a" in the single line "aa" gives 1.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const std::string& line : mLines)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
