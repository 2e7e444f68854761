/*
 * Checks how toggles, button tint, a horizontal row and a scroll area behave, using objects built
 * on a test canvas. Toggle, button and scroll tests send pointer events at screen pixels and then
 * read back component state. The row tests call the layout directly and measure where the children
 * land. The toggle and scroll fixtures run UiTest::SetUp before creating their objects, and keep
 * raw pointers to them for the test bodies. One canvas unit is one pixel here and the canvas
 * centre is pixel (540, 960), so expected positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// ---- Toggles -------------------------------------------------------------------------------

class ToggleTest : public UiTest {
protected:
    // Three toggles in a row (pixel centres x = 340, 540, 740 at y = 960) in one group; each
    // has a check mark graphic.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        GameObject* groupGo = MakeRect("group", canvas, {0, 0}, {600, 100});
        group = groupGo->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // Offsets are from the centre of the group, which sits at pixel 540: -200 for the
            // first toggle gives 340, and each later one is 200 further right.
            GameObject* go =
                MakeImage("t" + std::to_string(i), groupGo, {-200.f + 200 * i, 0}, {100, 100});
            GameObject* check = MakeImage("check", go, {0, 0}, {50, 50});
            // The check mark covers the middle of its toggle, just where the tests click. As it is
            // no raycast target, the hit lands on the toggle's own image.
            check->GetComponent<Image>()->raycastTarget = false;
            Toggle* t = go->AddComponent<Toggle>();
            t->graphic = check->GetComponent<Image>();
            // Switched off before it joins the group and before the listener is attached, so the
            // tests start with no toggle on and nothing recorded in changes.
            t->SetIsOnWithoutNotify(false);
            t->SetGroup(group);
            // The index is captured by value, so each listener keeps its own number. Toggle 2
            // going on is recorded as "2+", toggle 0 going off as "0-".
            t->onValueChanged +=
                [this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); };
            toggles.push_back(t);
        }
    }
    // The states in creation order, so one comparison covers the whole group and a second toggle
    // left on by mistake shows up too.
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : toggles) out.push_back(t->isOn());
        return out;
    }

    GameObject* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
    // No toggle is on after SetUp. The group does not allow that by default, so this call switches
    // on the first one.
    group->EnsureValidState();
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    // Drops anything recorded while the group put itself in order, so that the next check sees the
    // effect of the click alone.
    changes.clear();

    Click(740, 960);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The order matters as well as the content: the toggle that loses its place reports before the
    // one that was clicked.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));

    // Clicking the one that is on does not switch it off.
    changes.clear();
    Click(740, 960);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());

    // Set from code, the same rule holds.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));

    // A group that allows switching off lets the last one go.
    group->allowSwitchOff = true;
    // Toggle 1 is the one that is on, and it sits at x = 540, so this click asks for the last one
    // to go off.
    Click(540, 960);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, CheckMarkShowsOnlyWhileOn) {
    toggles[0]->SetIsOn(true);
    Step();
    // The check mark is shown and hidden through the alpha of its tint, so that is what is read,
    // not whether its object is active.
    auto alphaOf = [&](int i) { return toggles[i]->graphic->tint().a; };
    EXPECT_EQ(alphaOf(0), 1.f);
    EXPECT_EQ(alphaOf(1), 0.f);
    // Only toggle 1 is clicked; the mark of toggle 0 disappears because the group switches that
    // toggle off.
    Click(540, 960);
    EXPECT_EQ(alphaOf(0), 0.f);
    EXPECT_EQ(alphaOf(1), 1.f);
}

TEST_F(ToggleTest, WithoutNotifyChangesNoListener) {
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, ToggleOutsideAGroupFlips) {
    // Out of the group, nothing holds the toggle on, so the second click can switch it off again.
    toggles[0]->SetGroup(nullptr);
    Click(340, 960);
    EXPECT_TRUE(toggles[0]->isOn());
    Click(340, 960);
    EXPECT_FALSE(toggles[0]->isOn());
}

// ---- Button tint ---------------------------------------------------------------------------

TEST_F(UiTest, ButtonTintsItsGraphicByState) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeImage("b", canvas, {0, 0}, {200, 100});
    Button* button = go->AddComponent<Button>();
    Image* image = go->GetComponent<Image>();
    Step();
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    MoveTo(540, 960);
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
    Down(540, 960);
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
    // The pointer is still over the button when it is released, so the tint returns to
    // highlighted; it takes the move away to bring back the normal colour.
    Up(540, 960);
    EXPECT_EQ(image->tint(), button->colors.highlightedColor);
    MoveTo(100, 100);
    EXPECT_EQ(image->tint(), button->colors.normalColor);
    button->interactable = false;
    // The flag is a plain field, so a frame is run after setting it before the tint is read.
    Step();
    EXPECT_EQ(image->tint(), button->colors.disabledColor);
}

// ---- Horizontal layout ---------------------------------------------------------------------

struct RowCase {
    // Also becomes the suffix of the test's name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char* name;
    TextAnchor alignment;
    // The cases are initialised by position, so their four flags must follow this order: both
    // width flags first, then both height flags.
    bool controlWidth, forceExpandWidth, controlHeight, forceExpandHeight;
    // For packed_centre the spare width is 470 - 200 = 270. Half of it, 135, moves each child
    // right of its packed_left place, so the first starts at 10 + 135 = 145.
    std::vector<float> expectedLeft;  // left edge of each child, from the row's left edge
    // The room inside the padding is 100 - 5 - 15 = 80 high. A child 40 high therefore starts at 5
    // at the top, 5 + 20 = 25 in the middle and 5 + 40 = 45 at the bottom.
    std::vector<float> expectedTop;   // top edge of each child, down from the row's top edge
    std::vector<float> expectedWidth;
    float expectedHeight;  // of the first child
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class RowTest : public UiTest, public testing::WithParamInterface<RowCase> {};

// In expanded_cells the cells are 50 + 90, 100 + 90 and 30 + 90 wide, so they start at 10, 10 +
// 140 + 10 = 160 and 160 + 190 + 10 = 360. In controlled_expanded the children have no preferred
// width to claim, so the 470 - 20 = 450 is split into three cells of 150.
TEST_P(RowTest, PlacesChildren) {
    const RowCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* row = MakeRect("row", canvas, {0, 0}, {500, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->padding = {10, 20, 5, 15};
    layout->spacing = 10;
    layout->childAlignment = c.alignment;
    layout->childControlWidth = c.controlWidth;
    layout->childForceExpandWidth = c.forceExpandWidth;
    layout->childControlHeight = c.controlHeight;
    layout->childForceExpandHeight = c.forceExpandHeight;
    std::vector<RectTransform*> children;
    const float widths[3] = {50, 100, 30};
    for (int i = 0; i < 3; ++i)
        children.push_back(RT(MakeRect("c" + std::to_string(i), row, {0, 0}, {widths[i], 40})));
    GameObject* hidden = MakeRect("hidden", row, {0, 0}, {1000, 1000});
    hidden->SetActive(false);  // inactive children take no room
    // Runs the layout at once, so the rectangles can be measured without stepping a frame.
    layout->SetLayout();

    Rect rowRect = RT(row)->rect();
    for (int i = 0; i < 3; ++i) {
        auto corners = children[i]->GetWorldCorners();
        // Corner 1 is the top left. Taking it into the row's own space makes the result
        // independent of the child's anchors and pivot, which the layout may change. There y
        // points up, so the distance from the top is yMax minus y.
        Vector3 topLeft = RT(row)->InverseTransformPoint(corners[1]);
        EXPECT_NEAR(topLeft.x - rowRect.xMin(), c.expectedLeft[i], 1e-3f) << "child " << i;
        EXPECT_NEAR(rowRect.yMax() - topLeft.y, c.expectedTop[i], 1e-3f) << "child " << i;
        EXPECT_NEAR(children[i]->rect().width, c.expectedWidth[i], 1e-3f) << "child " << i;
    }
    EXPECT_NEAR(children[0]->rect().height, c.expectedHeight, 1e-3f);
}

// Row 500 wide, padding left 10 right 20 top 5 bottom 15, spacing 10; children 50, 100, 30
// wide and 40 high: together 180 + 2 × 10 = 200 of the 470 inside.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowTest,
    testing::Values(
        RowCase{"packed_left",
                TextAnchor::UpperLeft,
                false,
                false,
                false,
                false,
                {10, 70, 180},
                {5, 5, 5},
                {50, 100, 30},
                40},
        RowCase{"packed_centre",
                TextAnchor::MiddleCenter,
                false,
                false,
                false,
                false,
                {10 + 135, 70 + 135, 180 + 135},
                {25, 25, 25},
                {50, 100, 30},
                40},
        RowCase{"packed_lower_right",
                TextAnchor::LowerRight,
                false,
                false,
                false,
                false,
                {280, 340, 450},
                {45, 45, 45},
                {50, 100, 30},
                40},
        // Expanded cells share the 270 spare: 90 each; children keep their size, placed left.
        RowCase{"expanded_cells",
                TextAnchor::UpperLeft,
                false,
                true,
                false,
                true,
                {10, 160, 360},
                {5, 5, 5},
                {50, 100, 30},
                40},
        // Controlled and expanded: each child is its cell.
        RowCase{"controlled_expanded",
                TextAnchor::UpperLeft,
                true,
                true,
                true,
                true,
                {10, 170, 330},
                {5, 5, 5},
                {150, 150, 150},
                80}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// ---- Scroll area ---------------------------------------------------------------------------

class ScrollTest : public UiTest {
protected:
    // A 400 × 200 view in the middle of the screen (pixels 340..740) over content 1200 wide,
    // pivot and anchors on the left.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // An image rather than a bare rectangle, so that presses have a graphic to hit; the
        // content has none of its own.
        view = MakeImage("view", canvas, {0, 0}, {400, 200});
        scroll = view->AddComponent<ScrollRect>();
        GameObject* contentGo = MakeRect("content", view, {0, 0}, {1200, 200});
        content = RT(contentGo);
        // With anchors and pivot on the left, an anchored x of 0 puts the content's left edge on
        // the view's left edge, and scrolling right makes x negative.
        content->SetAnchorMin({0, 0.5f});
        content->SetAnchorMax({0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->vertical = false;
        // Without inertia, and clamped, the content's position follows from the pointer alone.
        // Tests that need a glide or a spring change these settings themselves.
        scroll->inertia = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
    }
    GameObject* canvas = nullptr;
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

// 1200 - 400 = 800 units are hidden, so the normalised position is -x / 800: x = -400 gives 0.5,
// and 0.25 gives x = -200.
TEST_F(ScrollTest, NormalisedPositionMapsTheHiddenWidth) {
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
    content->SetAnchoredPosition({-400, 0});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3f);
    scroll->SetHorizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollTest, DraggingMovesTheContentAndStopsAtTheEdges) {
    std::vector<float> reported;
    scroll->onValueChanged += [&](Vector2 p) { reported.push_back(p.x); };
    Down(700, 960);
    MoveTo(690, 960);  // the drag begins here
    MoveTo(590, 960);
    MoveTo(490, 970);  // vertical moves are ignored
    // Movement counts from where the drag began: 490 - 690 = -200. The first 10 pixels only reach
    // the drag threshold and do not move the content.
    EXPECT_NEAR(content->anchoredPosition().x, -200, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-4f);
    MoveTo(-500, 970);  // far beyond the right end: clamped
    Up(-500, 970);
    EXPECT_NEAR(content->anchoredPosition().x, -800, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 1, 1e-4f);
}

TEST_F(ScrollTest, ElasticContentSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Down(400, 960);
    MoveTo(410, 960);  // the drag begins here
    MoveTo(710, 960);  // pulls the content 300 past its left end
    // Read before the release, while the pointer still holds the content past its edge.
    float pulled = content->anchoredPosition().x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 300);  // rubber band: less than the finger moved
    Up(710, 960);
    RunFor(1.0);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);
}

TEST_F(ScrollTest, InertiaGlidesOnAfterRelease) {
    scroll->inertia = true;
    // Unrestricted, so neither clamping nor a spring at an edge can affect the movement measured
    // after the release.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    Down(700, 960);
    // Five moves of 20 pixels to the left give the content a speed. The release comes at the last
    // position, 600, so it adds no movement of its own.
    for (int i = 1; i <= 5; ++i) MoveTo(700.f - 20 * i, 960);
    Up(600, 960);
    float released = content->anchoredPosition().x;
    Step(10);
    EXPECT_LT(content->anchoredPosition().x, released - 1);
    EXPECT_LT(scroll->velocity().x, 0);
}

TEST_F(ScrollTest, DisabledScrollAreaIgnoresDrags) {
    scroll->SetEnabled(false);
    Down(700, 960);
    // A move of 200 pixels is far past the drag threshold, so only the disabled state can keep the
    // content at 0.
    MoveTo(500, 960);
    Up(500, 960);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

}  // namespace
}  // namespace ui_test
