// Feeds arbitrary bytes to the animation readers: as a controller, and as a clip (inline in a
// one-state controller). What loads is played on an object for a few frames, every state in
// turn with every parameter set, so the samplers and the transitions run on the data too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

void Play(const std::shared_ptr<engine::AnimatorController>& controller) {
    engine::VirtualClock clock;
    engine::Engine engine({.clock = &clock, .assetRoot = {}});
    engine::GameObject* go = engine::GameObject::Create("animated");
    engine::GameObject::Create("sprite", go->transform());
    auto* animator = go->AddComponent<engine::Animator>();
    animator->controller = controller;
    for (const engine::AnimatorState& state : controller->states) {
        animator->Play(state.name);
        for (const engine::AnimatorParameter& p : controller->parameters) {
            animator->SetTrigger(p.name);
            animator->SetBool(p.name, true);
            animator->SetFloat(p.name, 1.5f);
        }
        for (int frame = 0; frame < 4; ++frame) {
            clock.Advance(0.25);
            engine.Tick();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;  // faults in the data are expected; keep the output clean
    quiet.Clear();
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    if (auto controller = engine::AnimatorController::FromJson(doc, "fuzz.controller.json", error))
        Play(controller);
    else if (error.empty())
        __builtin_trap();  // a refusal always says why
    error.clear();
    const nlohmann::json wrapped = {
        {"states", nlohmann::json::array({{{"name", "s"}, {"clip", doc}}})}};
    if (auto controller = engine::AnimatorController::FromJson(wrapped, "fuzz.anim.json", error))
        Play(controller);
    return 0;
}
