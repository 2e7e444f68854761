/*
 * Translates the raw fields of a store row into what the store screens work with: type, page,
 * object names, display text and skills. The functions keep no state, and a value they do not know
 * gives a fallback instead of an error, so callers check for None themselves.
 */
#include "ui/store/StoreItems.h"

#include "config/ItemSkillTemplate.h"
#include "skills/SkillManager.h"

namespace slingball {

ItemType StoreItems::TypeOf(const ItemSkillTemplate& row) {
    if (row.itemType == "ball") return ItemType::Ball;
    if (row.itemType == "trail") return ItemType::Trail;
    return ItemType::None;
}

// Not a full inverse of TypeOf: None also gives "ball", so a caller that must tell them apart
// tests the type first.
const char* StoreItems::TypeText(ItemType type) {
    return type == ItemType::Trail ? "trail" : "ball";
}

// Two lock kinds share the normal page, so the page alone does not tell whether an item was locked
// to begin with. Numbers without a case leave the switch and give None.
StoreItems::Page StoreItems::PageOf(int lockType) {
    switch (static_cast<ItemLockType>(lockType)) {
        case ItemLockType::Unlock:
        case ItemLockType::Normal:
            return Page::NormalPanel;
        case ItemLockType::Free:
            return Page::FreePanel;
        case ItemLockType::Legend:
            return Page::LegendPanel;
        case ItemLockType::Chest:
            return Page::ChestPanel;
    }
    return Page::None;
}

const char* StoreItems::PageParent(Page page) {
    switch (page) {
        case Page::NormalPanel:
            return "Panel_Normal";
        case Page::FreePanel:
            return "Panel_Free";
        case Page::LegendPanel:
            return "Panel_Legend";
        case Page::ChestPanel:
            return "Panel_Chest";
        case Page::None:
            break;
    }
    return "";
}

std::string StoreItems::PageName(Page page) {
    switch (page) {
        case Page::NormalPanel:
            return "NormalPanel";
        case Page::FreePanel:
            return "FreePanel";
        case Page::LegendPanel:
            return "LegendPanel";
        case Page::ChestPanel:
            return "ChestPanel";
        case Page::None:
            break;
    }
    return "None";
}

std::string StoreItems::DisplayName(const ItemSkillTemplate& row) {
    return row.showName ? row.showName->text : row.key;
}

// Without a SkillManager the list is empty, which callers show like a row that has no skills.
std::vector<SkillType> StoreItems::SkillsOf(const ItemSkillTemplate& row) {
    SkillManager* skills = SkillManager::Instance();
    return skills ? skills->GetSkillFromProperty(row.skill) : std::vector<SkillType>{};
}

}  // namespace slingball
