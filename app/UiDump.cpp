/*
 * Collects what the screen shows as JSON: one walk below each canvas fills both its panel list and
 * its text list.
 */
#include "app/UiDump.h"

#include "app/CanvasWalk.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace slingball {

nlohmann::json UiSection() {
    nlohmann::json canvases = nlohmann::json::array();
    for (engine::Canvas* canvas : CanvasesInDrawingOrder()) {
        // Explicit arrays, since a default json value is null: a canvas without panels or texts
        // then still gives [].
        nlohmann::json panels = nlohmann::json::array();
        nlohmann::json texts = nlohmann::json::array();
        const engine::GameObject* root = canvas->gameObject();
        ForEachBelowCanvas(*canvas, [&](engine::GameObject& go, const std::string& path) {
            // Direct children of the canvas object count as panels; deeper objects can add texts
            // only.
            if (go.parent() == root) panels.push_back(path);
            for (engine::Text* text : go.GetComponents<engine::Text>())
                if (text->enabled()) texts.push_back({{"path", path}, {"text", text->text}});
        });
        canvases.push_back({{"canvas", ScenePath(*root)},
                            {"sortingOrder", canvas->SortingOrder()},
                            {"panels", panels},
                            {"texts", texts}});
    }
    return canvases;
}

}  // namespace slingball
