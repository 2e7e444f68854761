/*
 * Gives the hazard tests a component registration for RecordingBall and an animator whose
 * two-state controller is built from JSON in memory, without an asset file.
 */
#include "tests/level/HazardSupport.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace slingball::test {

static const engine::ComponentRegistration<RecordingBall> kRecordingBall("RecordingBall",
                                                                         [](auto&) {});

engine::Animator* AddAnimator(engine::GameObject* go, const std::string& state, float length,
                              const std::string& endEvent) {
    nlohmann::json clip = {{"length", length}, {"loop", false}};
    // The event sits at the clip's full length, at 0.5 s for a clip of 0.5 s, and loop is false,
    // so it belongs to the end of a single run.
    if (!endEvent.empty())
        clip["events"] = nlohmann::json::array({{{"time", length}, {"function", endEvent}}});
    // The idle state has no clip, so the animator rests there until something plays the other
    // state.
    const nlohmann::json doc = {
        {"defaultState", "idle"},
        {"states", nlohmann::json::array({{{"name", "idle"}}, {{"name", state}, {"clip", clip}}})}};
    std::string error;
    auto* animator = go->AddComponent<engine::Animator>();
    animator->controller = engine::AnimatorController::FromJson(doc, "test controller", error);
    return animator;
}

}  // namespace slingball::test
