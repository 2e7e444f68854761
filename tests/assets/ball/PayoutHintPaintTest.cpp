// The payout hint as the player sees it: drawn offscreen, its "+N" shows beside the coin.
#include <gtest/gtest.h>

#include "core/TolvikUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "level/AddCoinHit.h"
#include "tests/engine/render/RenderFixture.h"

namespace slingball::test {
namespace {

class PayoutHintPaintTest : public engine::test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        engine::Resources::SetRoot(SLINGBALL_ASSETS_DIR);
        ASSERT_TRUE(engine::ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json"));
    }
    // Drawn pixels left of x, where only the number can be.
    int DrawnLeftOf(int x) {
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int px = 0; px < x; ++px) count += !(At(px, y) == kBackground);
        return count;
    }
};

TEST_F(PayoutHintPaintTest, TheNumberShowsLeftOfTheCoin) {
    engine::GameObject* hint = TolvikUtils::InstantiateTemplate(
        AddCoinHit::kTemplate, {0, 0, 0}, engine::Quaternion(1, 0, 0, 0), nullptr);
    ASSERT_NE(hint, nullptr);
    hint->GetComponent<AddCoinHit>()->ShowWithCoin(7);
    for (int i = 0; i < 20; ++i) Frame();  // past the pop-in, before the fade
    // World (0, 0) is pixel (100, 100) and a unit is 20 pixels; the coin sits right of x = 0.
    EXPECT_GT(DrawnLeftOf(98), 20);
}

}  // namespace
}  // namespace slingball::test
