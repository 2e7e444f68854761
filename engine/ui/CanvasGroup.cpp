#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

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
    std::vector<const CanvasGroup*> groups;  // nearest first
    bool stop = false;
    for (const GameObject* g = &go; g && !stop; g = g->parent()) {
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            groups.push_back(group);
            stop = stop || group->ignoreParentGroups;
        }
    }
    CanvasGroupState s;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = (*it)->Apply(s);
    return s;
}

}  // namespace engine
