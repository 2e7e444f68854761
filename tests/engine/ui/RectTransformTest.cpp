/*
 * Checks how a rectangle gets its size and place from its parent, then how pixels, screen points
 * and local points turn into one another. The expected values are worked out by hand: two tables
 * feed the parameterised tests, and the single tests set a few fields and read the results back.
 * World and local coordinates have y pointing up, while pointer pixels count y down from the top
 * of the screen. The tests run no frame, so a change to a parent or an anchor has to show in the
 * very next read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// Uses expectations that do not stop the test, so a wrong x cannot hide a wrong y. The label tells
// several checks in one test apart in the failure output.
void ExpectVec(const Vector2& actual, const Vector2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The rectangle is measured from its own pivot: x and y are the lower left corner as seen from
// there, so a centred 100 × 50 rectangle starts at (-50, -25).
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One row of the layout table. The size is the part of the parent spanned by the anchors plus
// sizeDelta, and the pivot lands at the anchor point plus anchoredPosition.
struct LayoutCase {
    const char* name;
    // Rows are filled by position, so the order of these five must match the table; swapping two
    // of them would still compile.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;              // expected local rectangle
    Vector2 localPosition;  // expected, in a 1000 × 500 parent with its pivot in the middle
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// UiTest brings the engine and the screen; the interface adds GetParam, which TEST_P needs.
class RectLayoutTest : public UiTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheRectangleFromItsParent) {
    const LayoutCase& c = GetParam();
    GameObject* parent = GameObject::Create("parent", RectType());
    RT(parent)->SetSizeDelta({1000, 500});
    // The parent is moved and scaled by two so that local and world results differ. Mixing up the
    // two spaces then fails the corner checks below.
    RT(parent)->SetLocalPosition({100, 200, 0});
    RT(parent)->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("child", RectType(), parent->transform());
    RectTransform* rt = RT(child);
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);

    ExpectRect(rt->rect(), c.rect);
    ExpectVec(Vector2(rt->localPosition()), c.localPosition, "local position");
    // offsetMin is the distance of the lower left corner from the lower left anchor. For the row
    // with margins it is (0, 0) - (-20, -10) * 0.5 = (10, 5).
    ExpectVec(rt->offsetMin(), c.anchoredPosition - c.sizeDelta * c.pivot, "offsetMin");
    auto corners = rt->GetWorldCorners();
    // A local corner goes through the parent's scale first and its position second. For the lower
    // left row x = 100 + 2 * (-490 + 0) = -880 and y = 200 + 2 * (-230 + 0) = -260.
    Vector2 expectedBottomLeft = Vector2(100, 200) + 2.f * (c.localPosition + c.rect.min());
    Vector2 expectedTopRight = Vector2(100, 200) + 2.f * (c.localPosition + c.rect.max());
    // Corner 0 is the bottom left and corner 2 the top right. Nothing is rotated here, so these
    // two settle the whole rectangle.
    ExpectVec(Vector2(corners[0]), expectedBottomLeft, "world bottom-left");
    ExpectVec(Vector2(corners[2]), expectedTopRight, "world top-right");
}

// The parent reaches from (-500, -250) to (500, 250) around its pivot. Anchors that coincide add
// no size: at (0.25, 0.75) they sit at (-500 + 250, -250 + 375) = (-250, 125). Anchors that are
// apart add the span between them: from 0 to 1 with a sizeDelta of -20 the width is 1000 - 20 =
// 980. The anchor point of a stretched axis is picked by the pivot, so with pivot x 0 it is the
// left edge, and -500 + 10 = -490.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTest,
                         testing::Values(LayoutCase{"centred",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {-50, -25, 100, 50},
                                                    {0, 0}},
                                         LayoutCase{"lower left corner",
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {10, 20},
                                                    {100, 50},
                                                    {0, 0, 100, 50},
                                                    {-490, -230}},
                                         LayoutCase{"upper right corner",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-5, -5},
                                                    {50, 50},
                                                    {-50, -50, 50, 50},
                                                    {495, 245}},
                                         LayoutCase{"stretched with margins",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {-20, -10},
                                                    {-490, -245, 980, 490},
                                                    {0, 0}},
                                         LayoutCase{"stretched across, pivot on the left",
                                                    {0, 0.5f},
                                                    {1, 0.5f},
                                                    {0, 0.5f},
                                                    {10, 0},
                                                    {-20, 40},
                                                    {0, -20, 980, 40},
                                                    {-490, 0}},
                                         LayoutCase{"off-centre anchor, pivot at the bottom",
                                                    {0.25f, 0.75f},
                                                    {0.25f, 0.75f},
                                                    {0.5f, 0},
                                                    {0, 0},
                                                    {10, 10},
                                                    {-5, 0, 10, 10},
                                                    {-250, 125}}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold just letters, digits and underscores, and must
                             // differ from one another. "stretched across, pivot on the left"
                             // becomes "stretched_across__pivot_on_the_left". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Each offset setter has to change both sizeDelta and anchoredPosition to hold the opposite corner
// still. The uneven pivot makes a setter that ignores the pivot fail.
TEST_F(UiTest, OffsetsMoveOneCornerAndKeepTheOther) {
    GameObject* parent = GameObject::Create("parent", RectType());
    RT(parent)->SetSizeDelta({400, 200});
    GameObject* child = GameObject::Create("child", RectType(), parent->transform());
    RectTransform* rt = RT(child);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.25f, 0.75f});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectVec(rt->offsetMin(), {10, 20}, "offsetMin");
    ExpectVec(rt->offsetMax(), {-30, -40}, "offsetMax");
    // sizeDelta is offsetMax - offsetMin: -30 - 10 = -40 and -40 - 20 = -60. With the pivot at
    // (0.25, 0.75) this goes with an anchoredPosition of (10 - 10, 20 - 45) = (0, -25).
    ExpectVec(rt->sizeDelta(), {-40, -60}, "sizeDelta");
    auto corners = rt->GetWorldCorners();
    // The parent's pivot is at the world origin, so its corners are (-200, -100) and (200, 100),
    // and the offsets are simply added to them.
    ExpectVec(Vector2(corners[0]), {-200 + 10, -100 + 20}, "bottom-left");
    ExpectVec(Vector2(corners[2]), {200 - 30, 100 - 40}, "top-right");

    // Lowering the top edge leaves the bottom edge alone.
    rt->SetOffsetMax({-30, -50});
    corners = rt->GetWorldCorners();
    ExpectVec(Vector2(corners[0]), {-190, -80}, "bottom-left after");
    ExpectVec(Vector2(corners[2]), {170, 50}, "top-right after");
}

TEST_F(UiTest, ChildrenFollowTheirParentsRectangle) {
    GameObject* parent = GameObject::Create("parent", RectType());
    RT(parent)->SetSizeDelta({400, 200});
    GameObject* stretched = GameObject::Create("stretched", RectType(), parent->transform());
    RT(stretched)->SetAnchorMin({0, 0});
    RT(stretched)->SetAnchorMax({1, 1});
    RT(stretched)->SetSizeDelta({-20, -20});
    GameObject* corner = GameObject::Create("corner", RectType(), stretched->transform());
    RT(corner)->SetAnchorMin({1, 1});
    RT(corner)->SetAnchorMax({1, 1});
    RT(corner)->SetSizeDelta({10, 10});

    // The parent is resized after both descendants have been set up, so their rectangles must
    // follow the new size: 600 - 20 = 580 and 300 - 20 = 280.
    RT(parent)->SetSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(RT(stretched)->rect().width, 580);
    EXPECT_FLOAT_EQ(RT(stretched)->rect().height, 280);
    // The grandchild stays in the stretched child's upper right corner.
    EXPECT_FLOAT_EQ(RT(corner)->position().x, 290);
    // The stretched child is centred on the origin, so its upper right corner is at half its size:
    // (580 / 2, 280 / 2) = (290, 140).
    EXPECT_FLOAT_EQ(RT(corner)->position().y, 140);
}

TEST_F(UiTest, LocalPositionAndAnchoredPositionStayInStep) {
    GameObject* parent = GameObject::Create("parent", RectType());
    RT(parent)->SetSizeDelta({400, 200});
    GameObject* child = GameObject::Create("child", RectType(), parent->transform());
    RT(child)->SetAnchorMin({0, 0});
    RT(child)->SetAnchorMax({0, 0});
    // A tween moving the local position moves the anchored position.
    RT(child)->SetLocalPosition({-150, -50, 3});
    // The lower left anchor is at (-200, -100) in the parent, so the anchored position is (-150 +
    // 200, -50 + 100) = (50, 50).
    ExpectVec(RT(child)->anchoredPosition(), {50, 50}, "anchored after local move");
    // Anchors work in the plane, so z is passed through unchanged.
    EXPECT_FLOAT_EQ(RT(child)->anchoredPosition3D().z, 3);
    // Moving to another parent with the world position kept re-anchors it there.
    GameObject* other = GameObject::Create("other", RectType());
    RT(other)->SetSizeDelta({100, 100});
    RT(other)->SetLocalPosition({-200, 0, 0});
    // Read before the move to the new parent, as it is the value that SetParent has to preserve
    // when its second argument is true.
    Vector3 world = RT(child)->position();
    RT(child)->SetParent(other->transform(), true);
    EXPECT_NEAR(RT(child)->position().x, world.x, 1e-3f);
    EXPECT_NEAR(RT(child)->position().y, world.y, 1e-3f);
    // Local (50, -50) in the new parent; its lower left anchor is at (-50, -50).
    ExpectVec(RT(child)->anchoredPosition(), {100, 0}, "anchored in the new parent");
    // Without keeping the world position the anchored layout is kept instead.
    RT(child)->SetParent(parent->transform(), false);
    ExpectVec(RT(child)->anchoredPosition(), {100, 0}, "anchored kept");
    // The parent's lower left anchor plus the kept anchored position: (-200 + 100, -100 + 0) =
    // (-100, -100).
    ExpectVec(Vector2(RT(child)->localPosition()), {-100, -100}, "local from the anchors");
}

// Covers the way from JSON through a template to live objects, where the stretched panel gets its
// size from a canvas that the template knew nothing about.
TEST_F(UiTest, InstantiatedTemplatesAreLaidOutInTheirNewParent) {
    GameObject* canvas = MakeCanvas();
    engine::PrefabBuilder builder("Panel.prefab.json");
    // Offsets are given before the pivot and anchors they depend on: the order does not count.
    auto templ = builder.Build(nlohmann::json::parse(R"({
        "name": "Panel",
        "rect": {"offsetMax": [-20, -100], "offsetMin": [20, 40], "pivot": [0, 1],
                 "anchorMin": [0, 0], "anchorMax": [1, 1]},
        "children": [{"name": "badge",
                      "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [50, 50],
                               "anchoredPosition": [-25, -25]}}]
    })"));
    // The streamed part is evaluated on failure alone, so front() is not called on an empty list.
    ASSERT_TRUE(builder.Errors().empty()) << builder.Errors().front();
    GameObject* panel = Instantiate(*templ, canvas->transform());
    RectTransform* rt = RT(panel);
    // The two offsets take 20 from each side, and 40 from the bottom and 100 from the top: 1040 ×
    // 1780 on the 1080 × 1920 screen.
    EXPECT_FLOAT_EQ(rt->rect().width, 1080 - 40);
    EXPECT_FLOAT_EQ(rt->rect().height, 1920 - 140);
    auto corners = rt->GetWorldCorners();  // overlay canvas: world = pixels, y up
    EXPECT_NEAR(corners[0].x, 20, 1e-3f);
    EXPECT_NEAR(corners[0].y, 40, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1060, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1820, 1e-3f);
    RectTransform* badge = RT(panel->transform()->Find("badge")->gameObject());
    // The badge hangs on the panel's upper right corner at (1060, 1820). Its pivot is 25 in from
    // both edges, half its size, so its own corner touches the panel's.
    EXPECT_NEAR(badge->position().x, 1060 - 25, 1e-3f);
    EXPECT_NEAR(badge->position().y, 1820 - 25, 1e-3f);
}

TEST_F(UiTest, UnknownRectFieldIsReportedWithTheFile) {
    engine::PrefabBuilder builder("Broken.prefab.json");
    // Two mistakes in one object: a vector with one number instead of two and a misspelt field.
    // Both must be reported, so loading may not stop at the first.
    builder.Build(
        nlohmann::json::parse(R"({"name": "x", "rect": {"sizeDelta": [1], "pivo": [0, 0]}})"));
    ASSERT_EQ(builder.Errors().size(), 2u);
    // Joined so that the checks do not depend on the order in which the two errors are reported.
    std::string all = builder.Errors()[0] + "\n" + builder.Errors()[1];
    EXPECT_NE(all.find("RectTransform has no field 'pivo'"), std::string::npos) << all;
    EXPECT_NE(all.find("RectTransform.sizeDelta"), std::string::npos) << all;
}

// ---- Screen points and local points -----------------------------------------------------

struct ScreenCase {
    const char* name;
    int width, height;      // screen pixels
    Vector2 pixel;          // where the pointer is
    // Counted from the child's pivot in canvas units, with y up.
    Vector2 expectedLocal;  // in the child rectangle
};
// Prints the case by name in failure output, found in the same way as the one for LayoutCase.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenToLocalTest : public UiTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenToLocalTest, ConvertsThroughTheCanvasScale) {
    const ScreenCase& c = GetParam();
    // The screen size is set before the canvas is built and placed, because the canvas scale is
    // derived from it.
    Screen::SetSize(c.width, c.height);
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<Canvas>()->UpdateRootPlacement();
    GameObject* child = MakeRect("child", canvas, {100, 200}, {200, 100});
    // The conversion takes two steps: pixels become a screen point, which has y up and canvas
    // units, and that becomes a point in the child's own space.
    Vector2 screenPoint = RectTransformUtility::PixelToScreenPoint(c.pixel);
    Vector2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*RT(child), screenPoint, local));
    ExpectVec(local, c.expectedLocal, c.name);
    Vector2 back;
    // The way back goes from local to world to pixel and must end at the pixel it began with, so
    // an error in either direction shows.
    ASSERT_TRUE(RectTransformUtility::WorldToPixel(*RT(child),
                                                   RT(child)->TransformPoint({local, 0}), back));
    ExpectVec(back, c.pixel, "back to pixels");
}

// The child is 100 right of and 200 above the canvas centre. At 540 × 960 that is 50 and 100
// pixels, so its centre is at (270 + 50, 480 - 100) = (320, 380). Pixel (370, 380) is 100 pixels
// right of the screen's centre, or 200 units, which leaves 200 - 100 = 100 in the child. On the
// 2340 high screen the centre is at y 1170, hence 1170 - 200 = 970; going 20 pixels further down
// gives -20, as local y points up.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenToLocalTest,
    testing::Values(
        // The child's centre is 100 right of and 200 above the screen's centre.
        ScreenCase{"reference", 1080, 1920, {640, 760}, {0, 0}},
        // Half the pixels: one canvas unit is half a pixel.
        ScreenCase{"half_size", 540, 960, {320, 380}, {0, 0}},
        ScreenCase{"half_size_corner", 540, 960, {270 + 100, 480 - 100}, {100, 0}},
        // A taller phone matched by width keeps the unit and adds canvas height.
        ScreenCase{"taller", 1080, 2340, {640, 970}, {0, 0}},
        ScreenCase{"taller_offset", 1080, 2340, {640 + 30, 970 + 20}, {30, -20}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// The half-size screen makes one pixel two units, and y is flipped: the bottom pixel row at 960
// becomes 0 and the top becomes 1920. No canvas is needed for this.
TEST_F(UiTest, ScreenPointsAreCanvasUnitsFromTheBottomLeft) {
    Screen::SetSize(540, 960);
    ExpectVec(RectTransformUtility::PixelToScreenPoint({0, 960}), {0, 0}, "bottom-left");
    ExpectVec(RectTransformUtility::PixelToScreenPoint({540, 0}), {1080, 1920}, "top-right");
    ExpectVec(RectTransformUtility::ScreenPointToPixel({1080, 1920}), {540, 0}, "back");
}

// The child covers the pixels from 440 to 640 across and from 910 to 1010 down. The points tried
// are the centre, one 5 pixels inside a corner, and two 5 pixels outside the left and bottom
// edges.
TEST_F(UiTest, RectangleContainsScreenPoint) {
    GameObject* canvas = MakeCanvas();
    GameObject* child = MakeRect("child", canvas, {0, 0}, {200, 100});
    auto at = [](float x, float y) { return RectTransformUtility::PixelToScreenPoint({x, y}); };
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*RT(child), at(540, 960)));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*RT(child), at(445, 915)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*RT(child), at(435, 960)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*RT(child), at(540, 1015)));
}

}  // namespace
}  // namespace ui_test
