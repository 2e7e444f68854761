// The frame's layout pass finds the enabled rows below each root canvas and lays them out in the
// order a walk of the tree meets them, skipping those below an inactive object.
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/UiRuntime.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

class LayoutPassTest : public UiTest {
protected:
    // A row that stretches its children to share its width.
    HorizontalLayoutGroup* Row(GameObject* go) {
        auto* row = go->AddComponent<HorizontalLayoutGroup>();
        row->childControlWidth = true;
        row->childForceExpandWidth = true;
        return row;
    }
};

TEST_F(LayoutPassTest, AnOuterRowSizesAnInnerRowBeforeTheInnerLaysOutItsChildren) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = MakeRect("outer", canvas, {0, 0}, {400, 100});
    MakeRect("first", outer, {0, 0}, {10, 100});
    GameObject* inner = MakeRect("inner", outer, {0, 0}, {10, 100});
    GameObject* a = MakeRect("a", inner, {0, 0}, {10, 100});
    GameObject* b = MakeRect("b", inner, {0, 0}, {10, 100});
    // The inner row enlists first: the pass must still take the outer one first.
    HorizontalLayoutGroup* innerRow = Row(inner);
    HorizontalLayoutGroup* outerRow = Row(outer);
    RT(outer)->SetSizeDelta({600, 100});
    UiRuntime::Get().PrepareLayout();  // one pass
    const float width = RT(a)->rect().width;
    const float bx = RT(b)->anchoredPosition().x;
    ASSERT_GT(width, 10);

    // Laid out by hand in the right order, nothing moves any more.
    outerRow->SetLayout();
    innerRow->SetLayout();
    EXPECT_FLOAT_EQ(RT(a)->rect().width, width);
    EXPECT_FLOAT_EQ(RT(b)->anchoredPosition().x, bx);
}

TEST_F(LayoutPassTest, RowsBelowAnInactiveObjectOrADisabledRowStayAsTheyAre) {
    GameObject* canvas = MakeCanvas();
    GameObject* holder = MakeRect("holder", canvas, {0, 0}, {400, 100});
    GameObject* row = MakeRect("row", holder, {0, 0}, {400, 100});
    GameObject* child = MakeRect("child", row, {0, 0}, {10, 100});
    HorizontalLayoutGroup* layout = Row(row);
    Step();
    ASSERT_FLOAT_EQ(RT(child)->rect().width, 400);

    holder->SetActive(false);
    RT(row)->SetSizeDelta({300, 100});
    Step();
    EXPECT_FLOAT_EQ(RT(child)->rect().width, 400) << "a row below an inactive object waits";
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(RT(child)->rect().width, 300) << "and lays out as it comes back";

    layout->SetEnabled(false);
    RT(row)->SetSizeDelta({200, 100});
    Step();
    EXPECT_FLOAT_EQ(RT(child)->rect().width, 300) << "a disabled row is left alone";
    layout->SetEnabled(true);
    RT(row)->SetSizeDelta({100, 100});
    Step();
    EXPECT_FLOAT_EQ(RT(child)->rect().width, 100);
}

}  // namespace
}  // namespace ui_test
