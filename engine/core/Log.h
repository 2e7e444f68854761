#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log: plain text lines, no levels. The game switches it off at start-up; the
// headless runner redirects it to a file with --log. Tests capture it with LogCapture.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one line to every sink while the log is enabled.
    static void Write(std::string_view line);

    // An error line is written even while the log is switched off: bad data must never go unseen.
    static void Error(std::string_view line);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Adds a sink; the returned id removes it again. Standard error is the sink when none is added.
    // A recording sink (the --log file) receives lines even while the log is switched off.
    static int AddSink(Sink sink, bool recordWhenDisabled = false);
    static void RemoveSink(int id);
};

// Collects every line written while it lives (switched off or not) and keeps them from reaching the
// other sinks, so a test can silence the errors it expects and assert on them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return mLines; }
    // True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { mLines.clear(); }

private:
    std::vector<std::string> mLines;
};

}  // namespace engine
