#include "skills/effects/DropBoxObject.h"

#include <algorithm>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "skills/SkillManager.h"

namespace slingball {

void DropBoxObject::RemoveFromList() {
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    auto& list = skills->dropBoxObjectList;
    // Entries whose box has already gone go with it: they would hold a place in the limit.
    std::erase_if(list, [this](const engine::Ref<DropBoxObject>& entry) {
        return !entry || entry.Get() == this;
    });
}

void DropBoxObject::OnDestroy() {
    RemoveFromList();
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(DropBoxObject::kTemplate,
                                                                       "DropBoxObject");

static const engine::ComponentRegistration<DropBoxObject> kDropBoxObject("DropBoxObject",
                                                                         [](auto&) {});

}  // namespace slingball
