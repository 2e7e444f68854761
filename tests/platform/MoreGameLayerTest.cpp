/*
 * Checks when the more-games layer appears, what its button sends to the host, and how it goes
 * away. SetUp builds what the layer relies on: the Android facade object first, then a canvas.
 * Each test scripts the host's answer in the recording bridge before calling ShowMoreGame, then
 * reads the outcome from Current(), the canvas's child count and the recorded calls. Time moves
 * only through Step and RunFor, so the cooldown and the Out animation run under the test's
 * control.
 */
#include "platform/moregame/MoreGameLayer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "platform/QxApplicationAndroidImp.h"
#include "tests/platform/PlatformFixture.h"
#include "ui/CustomButton.h"

namespace slingball::test {
namespace {

// The layer over the Android facade: the host's IsNeedShowMoreGame decides, MoreGameClick goes
// to the host.
class MoreGameLayerTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        engine::GameObject::Create(std::string(QxApplication::kObjectName))
            ->AddComponent<QxApplicationAndroidImp>();
        canvas =
            engine::GameObject::Create("Canvas", *engine::ComponentRegistry::Find("RectTransform"));
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        // Calls made while the facade was being added are dropped here, so the record starts
        // empty. Clear leaves scripted answers in place.
        bridge->Clear();
    }

    engine::GameObject* canvas = nullptr;
};

TEST_F(MoreGameLayerTest, ShownOnceUnderTheCanvasWhenTheHostSaysSoAndTapsGoToTheHost) {
    bridge->AnswerBool("IsNeedShowMoreGame", true);
    MoreGameLayer::ShowMoreGame();
    MoreGameLayer* layer = MoreGameLayer::Current();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->transform()->parent(), canvas->transform());
    MoreGameLayer::ShowMoreGame();
    EXPECT_EQ(canvas->transform()->childCount(), 1) << "one layer at a time";

    Step();
    auto* button = layer->mMoreGameBtn->GetComponent<CustomButton>();
    ASSERT_NE(button, nullptr) << "the press feedback is added";
    // Described() lists queries too, so the earlier IsNeedShowMoreGame call would otherwise appear
    // beside the click.
    bridge->Clear();
    button->onClick();
    button->onClick();  // within the 0.5 s cooldown
    EXPECT_EQ(bridge->Described(), (std::vector<std::string>{"UBridge.MoreGameClick()"}));
    // 0.6 s is past the 0.5 s cooldown. The record was not cleared, so the third press makes the
    // count 2.
    RunFor(0.6);
    button->onClick();
    EXPECT_EQ(bridge->Described().size(), 2u);
}

TEST_F(MoreGameLayerTest, HidingPlaysOutWhichRemovesTheLayer) {
    bridge->AnswerBool("IsNeedShowMoreGame", true);
    MoreGameLayer::ShowMoreGame();
    // The Ref turns false when the layer is destroyed, which lets the test watch the removal; a
    // raw pointer could not show it.
    engine::Ref<MoreGameLayer> layer = MoreGameLayer::Current();
    Step();
    MoreGameLayer::HideMoreGame();
    EXPECT_EQ(MoreGameLayer::Current(), nullptr) << "forgotten at once";
    EXPECT_TRUE(layer) << "still on screen while it plays Out";
    RunFor(0.5);
    EXPECT_FALSE(layer) << "Out's last event removed it";
    MoreGameLayer::HideMoreGame();  // nothing to hide
}

TEST_F(MoreGameLayerTest, NeverShownWhenTheHostSaysNo) {
    bridge->AnswerBool("IsNeedShowMoreGame", false);
    MoreGameLayer::ShowMoreGame();
    EXPECT_EQ(MoreGameLayer::Current(), nullptr);
    EXPECT_EQ(canvas->transform()->childCount(), 0);
}

}  // namespace
}  // namespace slingball::test
