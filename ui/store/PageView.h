#pragma once

#include <vector>

#include "core/EventDelegates.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Toggle;
}  // namespace engine

namespace slingball {

// Pages side by side in a horizontal scroll area, moved one page at a time by a finger (or the
// mouse): a drag that ends far enough from the current page, or a short flick, turns the page;
// the view then glides to the page and stops on it.
//
// Sits on the object of the ScrollRect (`scrollRect`, this object's when empty). `itemConnect`
// holds one child per page; `toggleGroup` holds one Toggle per page, the current one on.
// m_dragNum (set on the template) is how many tenths of a page a slow drag must cover to turn
// the page; a drag shorter than that turns it only when it lasted under kFlickSeconds.
class PageView : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IEndDragHandler {
public:
    static constexpr float SCROLL_SMOOTH_TIME = 0.1f;
    static constexpr float SCROLL_MOVE_SPEED = 1;
    static constexpr float kFlickSeconds = 0.5f;
    // Within this of its target the glide snaps onto it and ends.
    static constexpr float kSnapDistance = 0.001f;

    engine::Ref<engine::RectTransform> itemConnect;
    engine::Ref<engine::GameObject> toggleGroup;
    engine::Ref<engine::ScrollRect> scrollRect;
    // A press on a page's toggle turns to that page.
    bool buttonPageEnable = false;
    int m_dragNum = 5;
    float scrollMoveSpeed = SCROLL_MOVE_SPEED;

    // Raised with the new page by every ChangePage.
    ED_Void_I OnPageChange;

    // Finds the scroll area, the pages and the toggles and shows page 0.
    void Awake() override;
    void Update() override;

    // Makes `page` (clamped to the pages) current: glides there with `isShowAnim`, else jumps;
    // switches its toggle on and raises OnPageChange.
    void ChangePage(int page, bool isShowAnim);
    // One page forward for direction >= 0, back for < 0; nothing at either end.
    void Paging(int direction);
    // Takes the page count anew (pages added or removed) and shows `targetPage`.
    void InitManager(int pageNum, int targetPage, bool isShowAnim);
    int GetPageNum() const { return m_nowPage; }
    int PageCount() const { return m_pageCount; }
    bool IsScrolling() const { return scrollNeedMove; }
    // The scroll position at which `page` shows (0 .. 1).
    float PagePosition(int page) const { return m_pageAreaSize * static_cast<float>(page); }

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    engine::ScrollRect* Scroll() const;

private:
    float ScrollPosition() const;
    void SetScrollPosition(float value);
    void CollectToggles();
    void ShowToggle(int page);

    std::vector<engine::Ref<engine::Toggle>> mToggleList;
    int m_nowPage = 0;
    int m_pageCount = 0;
    float m_pageAreaSize = 0;
    bool scrollNeedMove = false;
    float scrollTargetValue = 0;
    float mScrollVelocity = 0;
    bool isRegistEvent = false;
    double StartDragTime = 0;
};

}  // namespace slingball
