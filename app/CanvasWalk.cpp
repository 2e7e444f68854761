/*
 * Walks the UI object tree for callers that need to know what is drawn and where it sits. The UI
 * runtime supplies the canvas order, and a recursive descent hands each object and its path to the
 * caller's visitor.
 */
#include "app/CanvasWalk.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRuntime.h"

namespace slingball {
namespace {

// Whether the child draws apart from its parent's canvas: it has its own sorting canvas, or a
// switched-off canvas that hides it.
bool DrawsApart(const engine::GameObject& child) {
    for (engine::Canvas* c : child.GetComponents<engine::Canvas>())
        if (!c->enabled() || c->overrideSorting) return true;
    return false;
}

void Walk(engine::GameObject& go, const std::string& path,
          const std::function<void(engine::GameObject&, const std::string&)>& visit) {
    // Indexing with the size read afresh each time keeps the loop valid if `visit` adds children
    // to `go`.
    for (size_t i = 0; i < go.children().size(); ++i) {
        engine::GameObject& child = *go.children()[i];
        // Skipping a child drops its whole subtree, so checking activeSelf alone is enough on the
        // way down.
        if (child.IsDestroyed() || !child.activeSelf() || DrawsApart(child)) continue;
        std::string childPath = path.empty() ? child.name() : path + "/" + child.name();
        visit(child, childPath);
        Walk(child, childPath, visit);
    }
}

}  // namespace

std::vector<engine::Canvas*> CanvasesInDrawingOrder() {
    engine::UiRuntime* ui = engine::UiRuntime::TryGet();
    // Before the UI runtime exists the list is simply empty.
    return ui ? ui->CanvasesInDrawingOrder() : std::vector<engine::Canvas*>{};
}

void ForEachBelowCanvas(const engine::Canvas& canvas,
                        const std::function<void(engine::GameObject&, const std::string&)>& visit) {
    Walk(*canvas.gameObject(), "", visit);
}

std::string ScenePath(const engine::GameObject& go) {
    std::string path = go.name();
    for (const engine::GameObject* p = go.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

}  // namespace slingball
