#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace slingball {

// The canvases on screen in drawing order (bottom first): the root canvases and the nested
// ones that sort on their own.
std::vector<engine::Canvas*> CanvasesInDrawingOrder();

// Visits the active objects below `canvas` in hierarchy order (the order they draw in), with
// their path below it ("FailPanel/Retry"). Subtrees that sort on their own canvas, or sit under
// a switched-off canvas, are left to their own canvas.
void ForEachBelowCanvas(const engine::Canvas& canvas,
                        const std::function<void(engine::GameObject&, const std::string&)>& visit);

// The path of `go` from its scene root ("Canvas/FailPanel").
std::string ScenePath(const engine::GameObject& go);

}  // namespace slingball
