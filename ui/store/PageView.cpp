/*
 * Turns the free scrolling of a ScrollRect into whole pages. Toggles, Paging, the end of a drag
 * and InitManager all lead to ChangePage, the one place that sets the current page and its target
 * position; Update then glides there frame by frame while scrollNeedMove is set. Positions are
 * normalized, so the page count must be set through InitManager before a page can be placed.
 * Toggles are switched without notification, which keeps a page change from calling itself again.
 */
#include "ui/store/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SmoothDamp.h"
#include "engine/ui/Toggle.h"

namespace slingball {

static const engine::ComponentRegistration<PageView> kPageView("PageView", [](auto& t) {
    t.Field("itemConnect", &PageView::itemConnect);
    t.Field("toggleGroup", &PageView::toggleGroup);
    t.Field("scrollRect", &PageView::scrollRect);
    t.Field("buttonPageEnable", &PageView::buttonPageEnable);
    t.Field("m_dragNum", &PageView::m_dragNum);
    t.Field("scrollMoveSpeed", &PageView::scrollMoveSpeed);
});

// The toggles are collected before InitManager, whose ChangePage switches one of them on. That
// call also raises OnPageChange for page 0 during Awake.
void PageView::Awake() {
    if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
    CollectToggles();
    InitManager(itemConnect ? itemConnect->childCount() : 0, 0, false);
}

void PageView::CollectToggles() {
    mToggleList.clear();
    engine::GameObject* group = toggleGroup.Get();
    if (!group) return;
    engine::Transform* parent = group->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::Toggle* toggle = parent->GetChild(i)->gameObject()->GetComponent<engine::Toggle>();
        if (!toggle) continue;
        // The page number is the toggle's place among the toggles, not among the children, so a
        // child without a Toggle takes no number.
        int page = static_cast<int>(mToggleList.size());
        mToggleList.emplace_back(toggle);
        // The list is rebuilt at each call but handlers are added only the first time; otherwise
        // one press would turn the page several times.
        if (!isRegistEvent)
            toggle->onValueChanged.AddFor(*this, [this, page](bool on) {
                if (on && buttonPageEnable && page != m_nowPage) ChangePage(page, true);
            });
    }
    isRegistEvent = true;
    if (!mToggleList.empty()) mToggleList.front()->SetIsOnWithoutNotify(true);
}

// Pages are spread evenly from 0 to 1: with four pages the step is 1/3, so page 2 sits at about
// 0.667 and page 3 at 1.
void PageView::InitManager(int pageNum, int targetPage, bool isShowAnim) {
    m_pageCount = std::max(pageNum, 0);
    // One page fills the view: its only position is 0.
    m_pageAreaSize = m_pageCount > 1 ? 1.f / static_cast<float>(m_pageCount - 1) : 0.f;
    ChangePage(targetPage, isShowAnim);
}

engine::ScrollRect* PageView::Scroll() const {
    return scrollRect.Get();
}

float PageView::ScrollPosition() const {
    engine::ScrollRect* scroll = Scroll();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.f;
}

void PageView::SetScrollPosition(float value) {
    if (engine::ScrollRect* scroll = Scroll()) {
        scroll->SetHorizontalNormalizedPosition(value);
        // Stops the ScrollRect's own inertia, which would otherwise carry the view away from the
        // position just set.
        scroll->StopMovement();
    }
}

void PageView::ChangePage(int page, bool isShowAnim) {
    // The upper bound is kept at 0 or more, since std::clamp needs its bounds in order; with no
    // pages the current page is 0.
    m_nowPage = std::clamp(page, 0, std::max(m_pageCount - 1, 0));
    scrollTargetValue = PagePosition(m_nowPage);
    if (isShowAnim) {
        scrollNeedMove = true;
        // A new glide starts from rest; speed left from the last one could first carry it the
        // wrong way.
        mScrollVelocity = 0;
    } else {
        scrollNeedMove = false;
        SetScrollPosition(scrollTargetValue);
    }
    ShowToggle(m_nowPage);
    if (engine::ScrollRect* scroll = Scroll()) scroll->SetEnabled(m_pageCount > 1);
    // Raised last, so a listener that asks for the page or the scroll state sees the new values.
    OnPageChange.Invoke(m_nowPage);
}

void PageView::ShowToggle(int page) {
    if (page < 0 || page >= static_cast<int>(mToggleList.size())) return;
    if (engine::Toggle* toggle = mToggleList[static_cast<size_t>(page)].Get())
        toggle->SetIsOnWithoutNotify(true);
}

void PageView::Paging(int direction) {
    int target = std::clamp(m_nowPage + (direction >= 0 ? 1 : -1), 0, std::max(m_pageCount - 1, 0));
    if (target != m_nowPage) ChangePage(target, true);
}

void PageView::Update() {
    if (!scrollNeedMove) return;
    float position = ScrollPosition();
    // Smooth damping slows down as it nears the target, so without this snap the glide would go on
    // over ever smaller steps. Unscaled time below keeps it moving while game time stands still.
    if (std::abs(position - scrollTargetValue) < kSnapDistance) {
        SetScrollPosition(scrollTargetValue);
        scrollNeedMove = false;
        return;
    }
    float dt = engine::Time::unscaledDeltaTime() * scrollMoveSpeed;
    SetScrollPosition(
        engine::SmoothDamp(position, scrollTargetValue, mScrollVelocity, SCROLL_SMOOTH_TIME, dt));
}

void PageView::OnBeginDrag(engine::PointerEventData&) {
    // The glide has to stop here, or Update would pull the view against the finger.
    scrollNeedMove = false;
    StartDragTime = engine::Time::realtimeSinceStartup();
}

// With four pages and m_dragNum 5 a slow drag needs 0.5 * 1/3, about 0.167. From page 1 (0.333) a
// release at 0.45 has covered 0.117 and goes back, one at 0.52 turns to page 2. The candidate may
// lie one beyond either end; ChangePage clamps it.
void PageView::OnEndDrag(engine::PointerEventData&) {
    float position = ScrollPosition();
    float current = PagePosition(m_nowPage);
    int candidate = position >= current ? m_nowPage + 1 : m_nowPage - 1;
    float needed = static_cast<float>(m_dragNum) / 10.f * m_pageAreaSize;
    bool flick = engine::Time::realtimeSinceStartup() - StartDragTime < kFlickSeconds;
    if (std::abs(position - current) < needed && !flick) candidate = m_nowPage;
    ChangePage(candidate, true);
}

}  // namespace slingball
