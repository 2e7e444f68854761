#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace slingball {

// When the start-up reached what the player sees: the first frame presented, and the first frame
// drawn with the scene the program starts into (the level). Times are seconds of the monotonic
// clock (CLOCK_MONOTONIC), so a program that started this one can subtract its own start.
class StartupMarks {
public:
    // `startScene`: the scene whose first frame is the second mark.
    explicit StartupMarks(std::string startScene) : mStartScene(std::move(startScene)) {}

    // After each presented frame, with the active scene's name.
    void FramePresented(std::string_view activeScene);
    bool Complete() const { return mFirstPresent && mStartSceneShown; }

    // {"firstPresent": s, "startSceneShown": s}, a mark not reached as null; false when the file
    // cannot be written.
    bool Write(const std::string& file) const;

    // Seconds of the monotonic clock now.
    static double Now();

private:
    std::string mStartScene;
    std::optional<double> mFirstPresent;
    std::optional<double> mStartSceneShown;
};

}  // namespace slingball
