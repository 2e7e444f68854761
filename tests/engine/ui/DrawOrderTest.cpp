#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRuntime.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

using DrawOrderTest = UiTest;

// The canvas groups of a root, a middle object and a leaf with two groups, folded as the UI
// sees them at the leaf.
TEST_F(DrawOrderTest, CanvasGroupsFoldFromTheTopDownToTheNearest) {
    struct Case {
        const char* what;
        bool middleIgnoresAbove, middleEnabled, secondLeafIgnoresAbove, rootInteractable;
        float alpha;
        bool interactable, blocksRaycasts;
    };
    // Alphas: root 0.5, middle 0.8, leaf 0.5 and 0.25; the middle does not block raycasts.
    const Case cases[] = {
        {"all of them", false, true, false, true, 0.5f * 0.8f * 0.5f * 0.25f, true, false},
        {"the middle ignores the root", true, true, false, false, 0.8f * 0.5f * 0.25f, true, false},
        {"a disabled middle counts for nothing, its ignoring too", true, false, false, false,
         0.5f * 0.5f * 0.25f, false, true},
        {"the leaf's second group ignores the ones above, not its sibling group", false, true, true,
         false, 0.5f * 0.25f, true, true},
    };
    for (const Case& c : cases) {
        GameObject* root = GameObject::Create("root");
        GameObject* middle = GameObject::Create("middle", root->transform());
        GameObject* leaf = GameObject::Create("leaf", middle->transform());
        auto* top = root->AddComponent<CanvasGroup>();
        top->alpha = 0.5f;
        top->interactable = c.rootInteractable;
        auto* mid = middle->AddComponent<CanvasGroup>();
        mid->alpha = 0.8f;
        mid->blocksRaycasts = false;
        mid->ignoreParentGroups = c.middleIgnoresAbove;
        mid->SetEnabled(c.middleEnabled);
        leaf->AddComponent<CanvasGroup>()->alpha = 0.5f;
        // Another colour target between the groups is no group: its alpha does not fold in.
        leaf->AddComponent<Image>()->color = Color{1, 1, 1, 0.1f};
        auto* second = leaf->AddComponent<CanvasGroup>();
        second->alpha = 0.25f;
        second->ignoreParentGroups = c.secondLeafIgnoresAbove;

        const CanvasGroupState s = CanvasGroup::StateOf(*leaf);
        EXPECT_FLOAT_EQ(s.alpha, c.alpha) << c.what;
        EXPECT_EQ(s.interactable, c.interactable) << c.what;
        EXPECT_EQ(s.blocksRaycasts, c.blocksRaycasts) << c.what;
        DestroyImmediate(root);
    }
}

// Canvases of one sorting order draw in the order of the tree, a nested one that sorts on its
// own right after its parent's place and before the next root.
TEST_F(DrawOrderTest, CanvasesOfOneOrderDrawInTreeOrder) {
    GameObject* first = MakeCanvas("first");
    MakeRect("filler", first, {0, 0}, {10, 10});
    GameObject* nested = MakeRect("nested", first, {0, 0}, {10, 10});
    nested->AddComponent<Canvas>()->overrideSorting = true;
    GameObject* second = MakeCanvas("second");
    GameObject* below = MakeCanvas("below", -1);
    GameObject* above = MakeCanvas("above", 1);
    Step();

    std::vector<std::string> names;
    std::vector<Canvas*> order{nullptr};  // filled over what it held
    UiRuntime::Get().CanvasesInDrawingOrder(order);
    for (Canvas* c : order) names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"below", "first", "nested", "second", "above"}));
    EXPECT_EQ(order, UiRuntime::Get().CanvasesInDrawingOrder());

    // Moving a root changes its place; the next pass sees it.
    first->transform()->SetAsLastSibling();
    names.clear();
    for (Canvas* c : UiRuntime::Get().CanvasesInDrawingOrder())
        names.push_back(c->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"below", "second", "first", "nested", "above"}));
    (void)second;
    (void)below;
    (void)above;
}

// The top-most hit alone is the first of all the hits; a vector used again holds only the hits
// of its last raycast.
TEST_F(DrawOrderTest, TopMostRaycastIsTheFirstOfAllHits) {
    GameObject* canvas = MakeCanvas();
    MakeImage("back", canvas, {0, 0}, {400, 400});
    MakeImage("front", canvas, {0, 0}, {200, 200});
    Step();
    const Vector2 middle(540, 960);
    std::vector<RaycastResult> all = UiRuntime::Get().Raycast(middle);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->name(), "front");

    std::vector<RaycastResult> hits;
    UiRuntime::Get().Raycast(middle, hits, true);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), all[0].gameObject.Get());
    EXPECT_EQ(hits[0].depth, all[0].depth);
    UiRuntime::Get().Raycast({540 + 150, 960}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "back");
    UiRuntime::Get().Raycast({10, 10}, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace ui_test
