#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace slingball {

// The animation states the game's code plays by name, and the events their clips must raise
// (the code waits for them: a box opens its coins on "StartShowCoinAni", a target is removed
// on "OpenAniFinish"). The asset check holds the shipped controllers to this list.
struct PlayedAnimation {
    std::string_view state;
    std::vector<std::string_view> events;       // anywhere in the clip
    std::vector<std::string_view> eventsAtEnd;  // at the clip's last frame
};

class AnimationContract {
public:
    static const std::vector<PlayedAnimation>& States();
    // Problems, one line each: a played state that no controller under `assetRoot` has, a
    // clip of it without an event it needs or with an end event before its end. `controllers`
    // receives the number of controllers read.
    static std::vector<std::string> Check(const std::filesystem::path& assetRoot,
                                          size_t* controllers);
};

}  // namespace slingball
