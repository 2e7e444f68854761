#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace slingball {

// The pause screen: the child "PauseLayer" of "Canvas" in the game scene, hidden until the
// in-level panel's pause button opens it. Opening stops the game (time scale 0 at System
// priority, which stops the countdown and physics) and lists the skills the player holds under
// "Content", one "UI/Prefabs/PauseLayer/pauseSkillIconElement" each; "Continue" plays
// "PauseLayer@Out" (whose end hides the layer) and restores the time scale; "Exit" starts the
// big level over and reloads the scene through the loading screen. The layer's animator runs
// on unscaled time, so it moves while the game stands still.
class PauseLayer : public engine::Component {
public:
    static constexpr const char* kLayerName = "PauseLayer";
    static constexpr const char* kElementPath = "UI/Prefabs/PauseLayer/pauseSkillIconElement";
    static constexpr const char* kInState = "PauseLayer@In";
    static constexpr const char* kOutState = "PauseLayer@Out";
    static constexpr float kResumeCooldown = 2.0f;
    static constexpr float kExitCooldown = 1.0f;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::GameObject> skillPanelParent;
    engine::Ref<engine::GameObject> mContinueBtn;
    engine::Ref<engine::GameObject> mExitBtn;

    // Finds "Content", wires "Continue" and "Exit" (each with the press feedback) and fills the
    // "@" labels.
    void Awake() override;

    // Finds "PauseLayer" under "Canvas", pauses on it and reports "PauseGame". A scene without
    // the layer logs an error and nothing is paused.
    static void ShowPauseLayer();

    // Shows the layer, stops the game and lists the held skills again.
    void PauseGame();
    // At most once per 2 s: the out animation and the time scale back to normal.
    void ResumeGame();
    // At most once per 1 s: reports "levelexit", starts the big level over and reloads the
    // active scene through the loading screen.
    void ExitGame();

protected:
    // Shows the layer at its in animation and sets time scale 0 at System priority.
    void Open();
    // Spawns one copy of `path` under "Content" and places it at `index` of the list's grid;
    // none when the template is missing (logged by the asset store).
    engine::GameObject* AddListElement(std::string_view path, int index);

private:
    // The held skills, one element each.
    virtual void FillList();
    void PlayOrHide(const char* state);
};

}  // namespace slingball
