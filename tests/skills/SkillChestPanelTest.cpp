/*
 * Plays the skill chest screen through its buttons and checks what each press leaves in the saved
 * unlock keys, the analytics events, the video count and the count of close events. A test opens
 * the panel at a shown big level, which decides the skill inside, then presses the buttons in
 * turn. Closing takes animation time, so simulated time has to run before the close count or the
 * panel reference is checked.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "skills/SkillChestPanel.h"
#include "skills/SkillDisplay.h"
#include "tests/skills/SkillScreenFixture.h"

namespace slingball::test {
namespace {

using S = SkillType;

// Shown big level 8 with the skills of levels 4 and 8 still locked: the chest holds the lower.
class SkillChestPanelTest : public SkillScreenFixture {
protected:
    void SetUp() override {
        SkillScreenFixture::SetUp();
        SetShownBigLevel(8);
        Skills();  // the first start unlocks the skills owned from the start
    }
    SkillChestPanel* Open() {
        engine::GameObject* go = Spawn(SkillChestPanel::kPath);
        SkillChestPanel* panel = go ? go->GetComponent<SkillChestPanel>() : nullptr;
        // The count lives in the fixture because the panel is gone once it has closed. The
        // listener is added before the first frame, so a close raised in that frame would be
        // counted too.
        if (panel) panel->OnEventClose.Add([this] { ++closes; });
        Step();
        return panel;
    }
    // Reads the saved key instead of the manager's list, which proves that the unlock was stored.
    // A missing key counts as locked.
    bool Unlocked(S skill) {
        return engine::PlayerPrefs::GetInt("SKILL_" + std::string(SkillTypeName(skill)), 0) == 1;
    }
    int closes = 0;
};

TEST_F(SkillChestPanelTest, ShowsTheSkillTheChestUnlocksNow) {
    SkillChestPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->skillType, S::ShockWave);
    EXPECT_EQ(TextOf(panel->gameObject(), "SkillDes"), SkillDisplay::Desc(S::ShockWave));
    EXPECT_NE(panel->skillImage->sprite, nullptr);
    EXPECT_EQ(CountEvents("SkillChestGet"), 1);
    EXPECT_FALSE(Child(panel->gameObject(), "USE")->activeSelf());
}

TEST_F(SkillChestPanelTest, DiscardLeavesTheSkillLockedAndTheNextChestOffersItAgain) {
    SkillChestPanel* panel = Open();
    // The reference turns false when the panel is destroyed. The raw pointer would dangle by then
    // and must not be used after the close.
    engine::Ref<SkillChestPanel> ref(panel);
    Click(Child(panel->gameObject(), "Discard"));
    EXPECT_FALSE(Child(panel->gameObject(), "Discard")->activeSelf());
    EXPECT_EQ(CountEvents("discardSkill"), 1);
    EXPECT_EQ(TextParam("discardSkill", "unlockedSkill"), "ShockWave");
    EXPECT_EQ(IntParam("discardSkill", "unlockSkillLevel"), 8);
    Click(Child(panel->gameObject(), "Box"));  // the chest takes no press any more
    EXPECT_EQ(App().videosShown, 0);
    EXPECT_EQ(closes, 0);

    RunFor(0.6);  // the out animation closes the panel
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Unlocked(S::ShockWave));
    EXPECT_EQ(Open()->skillType, S::ShockWave);
}

TEST_F(SkillChestPanelTest, GetUnlocksForGoodThenUseRaisesTheSkillAndCloses) {
    SkillChestPanel* panel = Open();
    engine::Ref<SkillChestPanel> ref(panel);
    engine::GameObject* root = panel->gameObject();
    Click(Child(root, "Get"));
    EXPECT_EQ(App().videosShown, 1);
    EXPECT_TRUE(Unlocked(S::ShockWave));
    EXPECT_EQ(CountEvents("SkillChestOpen"), 1);
    EXPECT_EQ(TextParam("SkillChestOpen", "unlockedSkill"), "ShockWave");
    EXPECT_EQ(IntParam("SkillChestOpen", "unlockSkillLevel"), 8);
    EXPECT_FALSE(Child(root, "Get")->activeSelf());
    EXPECT_FALSE(Child(root, "Discard")->activeSelf());
    EXPECT_EQ(Skills().GetSkillLevel(S::ShockWave), 0);  // unlocked, not yet owned

    RunFor(0.8);  // the open animation brings "USE" forward
    engine::GameObject* use = Child(root, "USE");
    ASSERT_TRUE(use->activeInHierarchy());
    Click(Child(root, "Box"));
    EXPECT_EQ(App().videosShown, 1);
    Click(use);
    // The second press comes while the panel is on its way out. The level must stay at 1 and the
    // close count at 1, so one chest grants one level.
    Click(use);
    EXPECT_EQ(Skills().GetSkillLevel(S::ShockWave), 1);
    EXPECT_TRUE(HintLayer()->activeSelf());
    EXPECT_EQ(TextOf(HintLayer(), "skillDescText"), SkillDisplay::Desc(S::ShockWave));
    RunFor(0.8);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ref);
    // The next chest on the same level holds the skill of level 8.
    EXPECT_EQ(Skills().GetNextCanUnlockSkill(), S::AttackSword);
}

TEST_F(SkillChestPanelTest, GetAndTheChestShareOneCooldownSoADoublePressAsksForOneVideo) {
    // With this off a video still counts as shown but earns nothing, so the skill stays locked.
    App().pays = false;
    SkillChestPanel* panel = Open();
    Click(Child(panel->gameObject(), "Get"));
    Click(Child(panel->gameObject(), "Box"));
    EXPECT_EQ(App().videosShown, 1);
    // Outlasts the shared cooldown, so the next press asks again and the count goes from 1 to 2.
    RunFor(0.6);
    Click(Child(panel->gameObject(), "Box"));
    EXPECT_EQ(App().videosShown, 2);
    EXPECT_FALSE(Unlocked(S::ShockWave));
    EXPECT_TRUE(Child(panel->gameObject(), "Discard")->activeSelf());  // the way out stays
}

TEST_F(SkillChestPanelTest, WithoutASkillToUnlockOnlyDiscardIsLeft) {
    // Level 6 is not a multiple of four, so there is nothing to offer although ShockWave is still
    // locked.
    SetShownBigLevel(6);
    SkillChestPanel* panel = Open();
    EXPECT_EQ(panel->skillType, S::None);
    EXPECT_FALSE(Child(panel->gameObject(), "Get")->activeSelf());
    Click(Child(panel->gameObject(), "Box"));
    EXPECT_EQ(App().videosShown, 0);
    Click(Child(panel->gameObject(), "Discard"));
    RunFor(0.6);
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace slingball::test
