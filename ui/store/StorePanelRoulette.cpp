// The store's roulette: the highlight runs over the page's locked skins and stops on the one won.

#include "core/TolvikUtils.h"
#include "engine/tween/Tween.h"
#include "ui/store/ItemElement.h"
#include "ui/store/StorePanel.h"

namespace slingball {

void StorePanel::RandomGetGift() {
    if (mRolling) return;
    SetAllButtonStatus(false);
    TolvikUtils::Reshuffle(currentTabLockedItemList);
    if (currentTabLockedItemList.empty()) {
        SetAllButtonStatus(true);
        return;
    }
    if (currentTabLockedItemList.size() == 1) {
        // One skin left: it is won at once. The buttons come back at once too (with nothing left
        // to win, the diamond and video buttons stay off): left off, Close and the tabs would
        // keep the player in the store.
        if (ItemElement* only = currentTabLockedItemList.front().Get()) {
            only->Rolling(true);
            only->UnlockItem();
        }
        SetCurrentTabItemList();
        SetAllButtonStatus(true);
        return;
    }
    mRolling = true;
    mRollingElement.Reset();
    engine::Sequence roulette = engine::Sequence::Create();
    engine::Ref<StorePanel> self(this);
    for (int step = 0; step < kRouletteSteps; ++step) {
        roulette.AppendCallback([self] {
            if (StorePanel* panel = self.Get()) panel->RouletteStep();
        });
        roulette.AppendInterval(kRouletteStepTime);
    }
    roulette.AppendInterval(kRouletteEndPause);
    roulette.AppendCallback([self] {
        if (StorePanel* panel = self.Get()) panel->RouletteEnd();
    });
    roulette.SetUpdate(true).SetTarget(this);
}

void StorePanel::RouletteStep() {
    if (ItemElement* previous = mRollingElement.Get()) previous->Rolling(false);
    std::optional<engine::Ref<ItemElement>> pick =
        TolvikUtils::RandomListNotRepeat(currentTabLockedItemList, mRollingElement);
    mRollingElement = pick ? *pick : engine::Ref<ItemElement>();
    if (ItemElement* element = mRollingElement.Get()) element->Rolling(true);
}

void StorePanel::RouletteEnd() {
    mRolling = false;
    if (ItemElement* won = mRollingElement.Get()) won->UnlockItem();
    mRollingElement.Reset();
    SetCurrentTabItemList();
    SetAllButtonStatus(true);
}

}  // namespace slingball
