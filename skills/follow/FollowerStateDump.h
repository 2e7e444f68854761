#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace slingball {

class SkillFollow;

// The "followers" section of the state snapshot a headless run writes at exit: for every
// follower of the container in play its object name, whether it is active, haveTheSkill,
// skillLevel and the live effect objects of the kinds it makes, found below "Game" by their
// template's name, tag and component types (so they count whoever spawned them).
class FollowerStateDump {
public:
    static constexpr const char* kSection = "followers";

    // `container` is the one the section reports from now on.
    static void Show(SkillFollow& container);
    // Drops the section if it still reports `container`.
    static void Hide(const SkillFollow& container);
    static nlohmann::json ToJson(const SkillFollow& container);
    // Live objects below "Game" named `name` with the tag and component types of the template
    // at `templatePath` (inactive and destroyed ones left out).
    static int CountLive(std::string_view name, std::string_view templatePath);
};

}  // namespace slingball
