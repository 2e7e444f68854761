#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventDelegates.h"
#include "engine/core/Object.h"
#include "game/GameTypes.h"
#include "ui/EffectWidget.h"
#include "ui/store/StoreItems.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace slingball {

class ItemElement;
class PageView;

// The store of ball skins and trails ("UI/Prefabs/Store/StorePanel" under "Canvas"). Two tabs
// ("BallBtn", "TrailBtn"), four pages per tab in the PageView of "Scroll View" (normal, free,
// legend, chest: the parents "Panel_Normal", "Panel_Free", "Panel_Legend", "Panel_Chest"), one
// ItemElement per skin. A priced page wins a random locked skin of the page for diamonds
// ("BtnDiamondGet") after a roulette over its locked skins; the free page wins one for a video
// ("BtnWatchGet"); "BtnWatchAddDiamond" pays 90 diamonds for a video. The worn skin shows in
// "ShowLayer" with its properties in "propertyLayer"; "collectLayer" counts the unlocked skins
// of the tab and shows the offline-income rate they give. Children are found by name anywhere
// below the panel. Animator states: "StorePanel@Change" (a page shows), "StorePanel@Out" (whose
// end removes the panel).
class StorePanel : public EffectWidget {
public:
    using PanelType = StoreItems::Page;

    static constexpr const char* kTemplate = "UI/Prefabs/Store/StorePanel";
    static constexpr int NORMAL_PRICE = 120;
    static constexpr int LEGEND_PRICE = 480;
    static constexpr float MIN_SPEED_VALUE = 0;
    static constexpr float MAX_SPEED_VALUE = 50;
    static constexpr float MIN_LINEAR_DRAG_VALUE = 0;
    static constexpr float MAX_LINEAR_DRAG_VALUE = 5;
    static constexpr float MIN_PROGRESS_WIDTH = 50;
    static constexpr float MAX_PROGRESS_WIDTH = 150;
    static constexpr float PROPERTY_ANI_TIME = 0.3f;
    // The page is shown this long after a tab is built (its elements are in place by then).
    static constexpr float kShowPageDelay = 0.03f;
    // The roulette: 21 highlights 0.15 s apart, the win 0.3 s after the last one.
    static constexpr int kRouletteSteps = 21;
    static constexpr float kRouletteStepTime = 0.15f;
    static constexpr float kRouletteEndPause = 0.3f;
    static constexpr float kClickCooldown = 0.5f;
    static constexpr std::string_view kFirstInStoreKey = "FirstInStore";

    int ONE_VIDEO_PRICE = 90;
    int currentPrice = 90;
    ItemType currentBigType = ItemType::None;
    PanelType currentPanelType = PanelType::None;
    // The locked skins the current page can give.
    std::vector<engine::Ref<ItemElement>> currentTabLockedItemList;
    // Item key -> element of the current tab.
    std::map<std::string, engine::Ref<ItemElement>, std::less<>> currentTabElementDic;
    // Raised on close with isItemChange.
    ED_Void_B OnClothCloseEvent;
    // The worn skin or trail changed while the store was open.
    bool isItemChange = false;
    // The page of the worn skin of the current tab.
    int toPage = 0;

    void SuperOnAwake() override;
    void SuperOnStart() override;
    void OnEnable() override;

    // Builds the tab's pages (nothing when it is the current tab) and turns to the worn skin's.
    void LoadTab(ItemType type);
    // Shows the row `key` in "ShowLayer" and its properties, the bars tweened with `withAni`.
    void LoadProperty(std::string_view key, bool withAni);
    // LoadProperty of the worn skin or trail of the current tab; toPage becomes its page.
    void LoadSelectedItemProperty();
    // The tab's unlock count and the offline-income rate of all unlocked skins.
    void RefreshOfflineProperty();
    // The PageView turned to `page`: its title and buttons show, its locked list is taken.
    void OnPageChange(int page);
    void SetCurrentTabItemList();
    void SetAllButtonStatus(bool enable);
    // The roulette over the page's locked skins; the last highlighted one is won.
    void RandomGetGift();
    void OnDiamondGet();
    void OnWatchGet();
    void OnWatchAddDiamond();
    void OnCloseClick();
    // GameManager.OnItemChange.
    void ItemChange();

    // The offline-income rate in percent for `unlocked` of `all` skins (two unlocked from the
    // start): 100 with only those, 400 with all.
    static int OfflineRatePercent(int unlocked, int all);
    // A property bar's width for `value` on the scale min..max: 50 to 150.
    static float BarWidth(float value, float maxValue);
    bool IsRolling() const { return mRolling; }
    PageView* Pages() const { return mPageView.Get(); }

private:
    void FindParts();
    void WireButton(const char* name, void (StorePanel::*handler)());
    engine::GameObject* Part(std::string_view name) const;
    void ShowPart(std::string_view name, bool shown);
    void SetInteractable(std::string_view name, bool interactable);
    void SetText(std::string_view name, const std::string& text);
    void PlayTab(ItemType type, const char* state);
    void BuildPages();
    void ShowPageDelayed();
    void SetBar(const char* bar, const char* num, float width, float value, bool withAni);
    void ShowSkill(const char* layer, const char* image, const char* name, const SkillType* skill);
    void ShowPreview(const ItemSkillTemplate& row);
    void RouletteStep();
    void RouletteEnd();
    std::string AdPlace() const;
    static void ShowTip(std::string_view key);

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<PageView> mPageView;
    engine::Ref<ItemElement> mRollingElement;
    bool mRolling = false;
};

}  // namespace slingball
