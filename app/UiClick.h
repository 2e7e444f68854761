#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace slingball {

// Finding and pressing on-screen buttons the way a player would: the script op `click` and the
// menus of autoplay use the same finder.

// Whether `go` is a button a player could press now: active, with an enabled Button that is
// interactable or an enabled CustomButton that no canvas group above makes non-interactable.
bool IsClickable(const engine::GameObject& go);

// The first clickable button that `nameOrPath` names: an object name ("Retry"), a path below a
// canvas ("FailPanel/Retry") or a path from the scene root ("Canvas/FailPanel/Retry"). The
// top-most canvas is searched first, each canvas in hierarchy order. None when nothing matches.
engine::GameObject* FindClickable(std::string_view nameOrPath);

// Queues a press and a release at the centre of `button` for the next frame. False, with `why`,
// when its centre is on no canvas or another object would take the press there.
bool Click(engine::GameObject& button, std::string& why);

}  // namespace slingball
