/*
 * Gives a UI element its default look, one quad over its rectangle in its own colour; both lookups
 * give null without an owning object.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

static const ComponentRegistration<Graphic> kGraphic("Graphic", [](auto& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
});

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

// The mesh is cleared first, so without a RectTransform it ends up empty, not stale.
void Graphic::PopulateMesh(UiMesh& mesh) {
    mesh.Clear();
    if (RectTransform* rt = rectTransform()) mesh.AddQuad(rt->rect(), Rect(0, 0, 1, 1), color);
}

}  // namespace engine
