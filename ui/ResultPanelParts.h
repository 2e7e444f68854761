#pragma once

#include <string>

#include <functional>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace slingball {

// The level strip that the success and fail panels share, on the child "LevelLayer" of `panel`:
// "NowLevel/num" = the shown big level B, "NextLevel/num" = B + 1; of the dots "1".."3" the
// current sub level shows "now", the earlier ones "fill"; "chestbox" shows when a skill can be
// unlocked at B, otherwise "diamondbox" when B is a multiple of 7. Missing parts are skipped.
void ShowResultLevelInfo(engine::GameObject* panel);

// Shows or hides the object at `path` below `root` (nothing when missing).
void ShowResultPart(engine::GameObject* root, const char* path, bool shown);

// Subscribes `handler` (for as long as `owner` lives) to the click of the button named `name`
// below `root`, adding press feedback (CustomButton) when `feedback`. Returns the button's object,
// or none when the template has no such button (then nothing is wired).
engine::GameObject* WireResultButton(engine::GameObject* root, const char* name,
                                     const engine::Component& owner, std::function<void()> handler,
                                     bool feedback);

// Sets the text of the label at `path` below `root` (nothing when missing).
void SetResultText(engine::GameObject* root, const char* path, const std::string& text);

}  // namespace slingball
