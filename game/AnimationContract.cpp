#include "game/AnimationContract.h"

#include <algorithm>
#include <map>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"

namespace slingball {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kControllerExtension = ".controller.json";
// An end event may sit this close before the clip's end (one frame at 60 frames a second).
constexpr float kEndTolerance = 1.0f / 60.0f + 1e-4f;

struct FoundState {
    std::string controller;
    const engine::AnimatorState* state = nullptr;
    std::shared_ptr<engine::AnimatorController> owner;
};

bool HasEvent(const engine::AnimationClip* clip, std::string_view name, bool atEnd) {
    if (!clip) return false;
    return std::any_of(
        clip->events.begin(), clip->events.end(), [&](const engine::AnimationEvent& e) {
            return e.function == name && (!atEnd || e.time >= clip->length - kEndTolerance);
        });
}

}  // namespace

const std::vector<PlayedAnimation>& AnimationContract::States() {
    static const std::vector<PlayedAnimation> states = {
        // The ball: death with its explosion shake, rebirth making it invincible, the drowning,
        // the finishing pose, and the skin's jump into the next sub level.
        {"ball@Die", {"StartBomb", "EndBomb"}, {}},
        {"ball@Reborn", {"Invincible"}, {}},
        {"ball@DropInWater", {}, {}},
        {"ball@Success", {}, {}},
        {"ballSprite@ChangeLevel_Ball", {}, {}},
        {"ballSprite@ChangeLevel_People", {}, {}},
        {"SlowDownEffect@Hide", {}, {}},
        // Result panels: the fail panel's second page.
        {"Fail1Panel@Idle", {}, {}},
        // Targets and the target box.
        {"target@Hit", {}, {}},
        {"target@Die", {}, {"OpenAniFinish"}},
        {"box@Hit", {}, {}},
        {"box@Open",
         {"SlowDown", "BoxShake", "StartShowCoinAni", "EndShowCoinAni"},
         {"OpenAniFinish"}},
        {"emotion@angryOut", {}, {}},
        {"emotion@sadShow", {}, {}},
        // Hazards and moving parts.
        {"Spike@Shake", {"PlaySpikeSound"}, {}},
        {"BreakBox@Hit", {}, {}},
        {"BreakBox@Show", {}, {}},
        {"BreakGround@On", {}, {"PlayAni"}},
        {"Delivery@Action", {}, {}},
        // Turrets and the ball cannon.
        {"cannon@shot", {"StartShake", "EndShake"}, {}},
        {"CannonTower@Shoot", {}, {}},
        {"CannonTower@Die", {}, {}},
        {"SkillBox@Open", {}, {}},
        // The skill screens: the re-roll redraws the cards as they turn; the out animations
        // end their panels (the chest's through its animation event, which closes it).
        {"SkillSelectPanel@ReRolling", {"AminationEventCallback"}, {}},
        {"SkillSelectPanel@Out", {}, {"DirectDestroy"}},
        {"ChestPanel@Open", {}, {}},
        {"ChestPanel@Out", {}, {"AminationEventCallback"}},
        {"ChestPanel@OpenOut", {}, {"AminationEventCallback"}},
        {"SkillPanel@Out", {}, {"DirectDestroy"}},
        {"skillDesc@Hide", {}, {}},
        // The chest room: its way out, the ways-out buttons, the visit's keys, the boxes.
        {"ChestRoomPanel@Out", {}, {}},
        {"ChestRoomBtn@In", {}, {}},
        {"ChestRoomBtn@Out", {}, {}},
        {"ChestKey@Use", {}, {}},
        {"ChestKey@Show", {}, {}},
        {"ChestElement@Open", {}, {}},
        {"ChestElement@Cant", {}, {}},
    };
    return states;
}

std::vector<std::string> AnimationContract::Check(const fs::path& assetRoot, size_t* controllers) {
    std::map<std::string, std::vector<FoundState>, std::less<>> byState;
    size_t count = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assetRoot, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (!it->is_regular_file() || file.size() <= kControllerExtension.size() ||
            !file.ends_with(kControllerExtension))
            continue;
        std::string rel = fs::relative(it->path(), assetRoot).generic_string();
        std::string path = rel.substr(0, rel.size() - kControllerExtension.size());
        auto controller = engine::Resources::Load<engine::AnimatorController>(path);
        if (!controller) continue;  // the loader has reported why
        ++count;
        for (const engine::AnimatorState& state : controller->states)
            byState[state.name].push_back({rel, &state, controller});
    }
    if (controllers) *controllers = count;

    std::vector<std::string> problems;
    for (const PlayedAnimation& played : States()) {
        auto found = byState.find(played.state);
        if (found == byState.end()) {
            problems.push_back("animations: no controller has the state \"" +
                               std::string(played.state) + "\" the game plays");
            continue;
        }
        for (const FoundState& f : found->second) {
            const engine::AnimationClip* clip = f.state->clip.get();
            auto missing = [&](std::string_view event, bool atEnd) {
                if (HasEvent(clip, event, atEnd)) return;
                problems.push_back(f.controller + ": state \"" + std::string(played.state) +
                                   "\" raises no \"" + std::string(event) + "\"" +
                                   (atEnd ? " at its end" : ""));
            };
            for (std::string_view event : played.events) missing(event, false);
            for (std::string_view event : played.eventsAtEnd) missing(event, true);
        }
    }
    return problems;
}

}  // namespace slingball
