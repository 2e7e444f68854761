/*
 * Notes when the first frame and the first frame of the start scene were presented, each set once
 * and then kept, and writes both as JSON.
 */
#include "app/StartupMarks.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

namespace slingball {

double StartupMarks::Now() {
    // steady_clock is CLOCK_MONOTONIC on Linux, the clock of Python's time.perf_counter too.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartupMarks::FramePresented(std::string_view activeScene) {
    if (Complete()) return;
    // Read once, so a frame that sets both marks gives them the same time.
    const double now = Now();
    if (!mFirstPresent) mFirstPresent = now;
    if (!mStartSceneShown && activeScene == mStartScene) mStartSceneShown = now;
}

bool StartupMarks::Write(const std::string& file) const {
    // A moment not reached yet is written as null, so both keys are present.
    auto mark = [](const std::optional<double>& t) {
        return t ? nlohmann::json(*t) : nlohmann::json(nullptr);
    };
    std::ofstream out(file, std::ios::trunc);
    out << nlohmann::json{{"firstPresent", mark(mFirstPresent)},
                          {"startSceneShown", mark(mStartSceneShown)}}
               .dump()
        << '\n';
    // A failed open makes the writes above do nothing and gives false here.
    return static_cast<bool>(out);
}

}  // namespace slingball
