#include <gtest/gtest.h>

#include <algorithm>

#include "ball/HandlePanel.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "tests/ball/BallFixture.h"
#include "ui/PanelManager.h"

namespace slingball::test {
namespace {

using engine::Vector2;

class HandlePanelTest : public BallFixture {
protected:
    void SetUp() override {
        BallFixture::SetUp();
        panel = MakeRocker();
        panel->OnMoveStart.Add([this] { log.push_back("start"); });
        panel->OnMoveEnd.Add([this] { log.push_back("end"); });
        panel->OnMoveInfo.Add([this](engine::Quaternion q, float r) {
            log.push_back("info");
            aimZ = engine::EulerFromQuaternion(q).z;
            ratio = r;
        });
    }
    Vector2 Pos(engine::Ref<engine::RectTransform>& r) { return r->anchoredPosition(); }

    HandlePanel* panel = nullptr;
    std::vector<std::string> log;
    float aimZ = -1, ratio = -1;
};

TEST_F(HandlePanelTest, PressWithoutDragRaisesStartAndEndOnly) {
    panel->OnRockerPointerDown(nullptr, {20, 30});
    EXPECT_EQ(Pos(panel->Rect_BG_Rocker), Vector2(20, 30));
    panel->OnRockerDragEnd(nullptr, {20, 30});
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(Pos(panel->Rect_BG_Rocker), panel->savePos);
}

TEST_F(HandlePanelTest, FarDragPullsTheBaseAfterTheFinger) {
    panel->OnRockerPointerDown(nullptr, {0, 0});
    panel->OnRockerDraging(nullptr, {300, 0});
    EXPECT_NEAR(aimZ, 90.0f, 1e-3f);
    EXPECT_NEAR(ratio, 1.0f, 1e-5f);
    EXPECT_NEAR(Pos(panel->Rect_BG_Rocker).x, 150.0f, 1e-3f);
    EXPECT_NEAR(Pos(panel->Rect_Circle).x, 300.0f, 1e-3f);
    EXPECT_TRUE(panel->isDraging);
}

TEST_F(HandlePanelTest, WithoutMaxDistanceTheKnobStaysOnTheRim) {
    panel->haveMaxDistance = false;
    panel->OnRockerPointerDown(nullptr, {0, 0});
    panel->OnRockerDraging(nullptr, {0, -300});
    EXPECT_NEAR(aimZ, 180.0f, 1e-3f);
    EXPECT_NEAR(ratio, 1.0f, 1e-5f);
    EXPECT_EQ(Pos(panel->Rect_BG_Rocker), Vector2(0, 0));
    EXPECT_NEAR(Pos(panel->Rect_Circle).y, -150.0f, 1e-3f);
    panel->OnRockerDraging(nullptr, {0, -75});
    EXPECT_NEAR(ratio, 0.5f, 1e-5f);
}

TEST_F(HandlePanelTest, DeadZoneAndCancelAndDisable) {
    panel->OnRockerPointerDown(nullptr, {0, 0});
    panel->OnRockerDraging(nullptr, {1, 0});
    EXPECT_FALSE(panel->isDraging);
    EXPECT_EQ(log.back(), "info");  // inside the dead zone the aim is still sent
    panel->CancelTouch();
    panel->OnRockerDragEnd(nullptr, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"start", "info"}));  // a cancel raises no end

    panel->gameObject()->SetActive(false);
    panel->OnRockerPointerDown(nullptr, {0, 0});
    EXPECT_EQ(log.size(), 2u);
    panel->gameObject()->SetActive(true);
    panel->OnRockerPointerDown(nullptr, {0, 0});
    EXPECT_EQ(log.back(), "start");
}

TEST_F(HandlePanelTest, DragSourceFeedsTheRocker) {
    UGUIDrag* drag = panel->Rect_Mask->gameObject()->GetComponent<UGUIDrag>();
    ASSERT_NE(drag, nullptr);
    drag->Event_PointerDown.Invoke(panel->Rect_Mask.Get(), {0, 0});
    drag->Event_Draging.Invoke(panel->Rect_Mask.Get(), {-40, 0});
    drag->Event_DragEnd.Invoke(panel->Rect_Mask.Get(), {-40, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"start", "info", "end"}));
    EXPECT_NEAR(aimZ, 270.0f, 1e-3f);
}

// A press far to one side and a drag through the real drag source: a touch area stretched over
// the panel both ways stays where it is (so the next press anywhere still lands on it); any
// other follows the finger.
TEST_F(HandlePanelTest, ATouchAreaStretchedOverThePanelStaysPut) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax;
        bool follows;
    };
    const Case cases[] = {
        {"full screen", {0, 0}, {1, 1}, false},
        {"stretched across", {0, 0.5f}, {1, 0.5f}, true},
        {"point", {0.5f, 0.5f}, {0.5f, 0.5f}, true},
    };
    engine::RectTransform* mask = panel->Rect_Mask.Get();
    UGUIDrag* drag = mask->gameObject()->GetComponent<UGUIDrag>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mask->SetAnchorMin(c.anchorMin);
        mask->SetAnchorMax(c.anchorMax);
        mask->SetAnchoredPosition({0, 0});
        engine::PointerEventData event;
        event.position = {900, 500};
        drag->OnPointerDown(event);
        drag->OnBeginDrag(event);
        event.position = {960, 500};
        drag->OnDrag(event);
        drag->OnPointerUp(event);
        EXPECT_EQ(mask->anchoredPosition() != Vector2(0, 0), c.follows);
        EXPECT_EQ(Pos(panel->Rect_BG_Rocker), panel->savePos);  // the rocker went home
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 3);
}

// A listener that cancels the press inside OnMoveStart (a ball that may not be steered) ends
// the press: the release that follows raises nothing.
TEST_F(HandlePanelTest, ACancelInsideTheStartEventHolds) {
    panel->OnMoveStart.Add([this] { panel->CancelTouch(); });
    panel->OnRockerPointerDown(nullptr, {20, 30});
    panel->OnRockerDraging(nullptr, {80, 30});
    panel->OnRockerDragEnd(nullptr, {80, 30});
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_FALSE(panel->isTouch);
    EXPECT_EQ(Pos(panel->Rect_BG_Rocker), panel->savePos);
}

// The shipped rocker made through the panel factory: its creation step has found its parts by
// the time the factory hands it out, and it fades in like any panel, letting touches through
// until the fade is done.
TEST_F(HandlePanelTest, ShippedRockerIsAPanelOfTheFramework) {
    engine::Transform* canvas = panel->transform()->parent();
    HandlePanel* seen = nullptr;
    bool partsAtCallback = false;
    HandlePanel* shipped = PanelManager::Create<HandlePanel>(
        "UI/Prefabs/HandlePanel", canvas,
        [&](HandlePanel* p) {
            seen = p;
            partsAtCallback = p->Rect_BG_Rocker && p->Rect_Mask && p->Rect_Circle;
        },
        PanelManager::CloseType::FadeIn, 0.3f);
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(seen, shipped);
    EXPECT_TRUE(partsAtCallback);
    EXPECT_TRUE(shipped->mCanvasScaler);
    ASSERT_TRUE(shipped->mCanvasGroup);
    EXPECT_FALSE(shipped->mCanvasGroup->blocksRaycasts);
    RunFor(0.4);
    EXPECT_TRUE(shipped->mCanvasGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(shipped->mCanvasGroup->alpha, 1.0f);

    int starts = 0;
    shipped->OnMoveStart.Add([&] { ++starts; });
    shipped->OnRockerPointerDown(nullptr, {10, 10});
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace slingball::test
