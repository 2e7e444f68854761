#pragma once

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "skills/SkillType.h"

namespace slingball {

class ItemSkillTemplate;

// The store's reading of an ItemSkillTemplate row: which tab and page it belongs to, its display
// name and the skills it brings.
class StoreItems {
public:
    // The store's pages in paging order (StorePanel.PanelType).
    enum class Page { None = -1, NormalPanel = 0, FreePanel = 1, LegendPanel = 2, ChestPanel = 3 };
    static constexpr int kPageCount = 4;

    // Ball for "ball" rows, Trail for "trail" rows, None otherwise.
    static ItemType TypeOf(const ItemSkillTemplate& row);
    // The table's item type text of a tab ("ball", "trail").
    static const char* TypeText(ItemType type);
    // The page of a lock kind: 0 and 2 the normal page, 1 free, 3 legend, 4 chest; None for a
    // kind outside 0..4.
    static Page PageOf(int lockType);
    // The page parent object of a page ("Panel_Normal" ...).
    static const char* PageParent(Page page);
    static std::string PageName(Page page);
    // The row's display name (its key when the string table has none).
    static std::string DisplayName(const ItemSkillTemplate& row);
    // The skills of the row's "skill" list.
    static std::vector<SkillType> SkillsOf(const ItemSkillTemplate& row);
};

}  // namespace slingball
