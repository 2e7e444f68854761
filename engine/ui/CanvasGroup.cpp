#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

static const ComponentRegistration<CanvasGroup> kCanvasGroup("CanvasGroup", [](auto& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

CanvasGroupState CanvasGroup::Apply(CanvasGroupState above) const {
    if (!enabled()) return above;
    CanvasGroupState s = ignoreParentGroups ? CanvasGroupState{} : above;
    s.alpha *= std::clamp(alpha, 0.f, 1.f);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

CanvasGroupState CanvasGroup::StateOf(const GameObject& go) {
    // The groups above first (unless one here ignores them), then this object's, its last
    // group first; walked in place, as this runs for every selectable every frame, up every
    // parent. The class is final, so its exact type stands in for a dynamic_cast.
    const auto& components = go.components();
    auto groupAt = [](const std::unique_ptr<Component>& c) -> const CanvasGroup* {
        if (typeid(*c) != typeid(CanvasGroup) || c->IsDestroyed() || !c->enabled()) return nullptr;
        return static_cast<const CanvasGroup*>(c.get());
    };
    const bool ignoresAbove = std::any_of(components.begin(), components.end(), [&](auto& c) {
        const CanvasGroup* group = groupAt(c);
        return group && group->ignoreParentGroups;
    });
    CanvasGroupState s;
    if (!ignoresAbove && go.parent()) s = StateOf(*go.parent());
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (const CanvasGroup* group = groupAt(*it)) s = group->Apply(s);
    return s;
}

}  // namespace engine
