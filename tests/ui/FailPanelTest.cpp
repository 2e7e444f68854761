/*
 * Checks the panel that opens when the ball dies: the cause it names, the skill it offers, and its
 * ways out by rebirth or retry. Most tests follow the game's own path, where Play() starts a sub
 * level and Die() fails it and finds the panel that this opened. The cause and skill rules are
 * also called directly as static functions, which read the countdown and the death flags from the
 * game manager. Those flags, the skills and the death count are shared state that lasts from one
 * loop round to the next, so the cases set or reset what they depend on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "skills/SkillType.h"
#include "tests/ui/ResultPanelFixture.h"
#include "ui/FailPanel.h"

namespace slingball::ui_test {
namespace {

class FailPanelTest : public ResultPanelFixture {
protected:
    // A running sub level with one target standing.
    void Play(int big = 2, int sub = 2) {
        GoTo(big, sub);
        GM().SetLevelTargetNum(1);
        GM().SubLevelStart();
    }
    // The ball dies: the failure opens the panel through the game's own path.
    FailPanel* Die() {
        GM().LevelFail();
        Step();
        engine::GameObject* go = engine::GameObject::Find("Fail_Reborn_Panel");
        // Null when the failure opened no panel, which the tests assert against before they use
        // it.
        return go ? go->GetComponent<FailPanel>() : nullptr;
    }
    void Close(FailPanel* panel) {
        engine::Destroy(panel->gameObject());
        Step();
    }
    // Adds a full set of levels at once; callers reset the skills first, so the count starts from
    // nothing.
    void MaxOut(SkillType skill) { Skills().AddSkill(skill, Skills().GetMaxSkillLevel(skill)); }
};

TEST_F(FailPanelTest, AFailureOpensThePanelUnderTheCanvas) {
    Play();
    FailPanel* panel = Die();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject()->transform()->parent()->gameObject()->name(), "Canvas");
    EXPECT_TRUE(GM().mIsLevelFail);
    EXPECT_TRUE(GM().mIsPause);
}

TEST_F(FailPanelTest, SaysWhyTheBallIsDown) {
    // The order of the checks matters: no time left wins over both flags, and water wins over
    // thorns. With -1 seconds and both flags set the answer is still "TimeOut".
    struct Case {
        float leftTime;
        bool water, thorn;
        const char* key;
    } cases[] = {
        {0, false, false, "TimeOut"},    {-1, true, true, "TimeOut"},
        {5, true, true, "CarefulWater"}, {5, false, true, "CarefulThron"},
        {5, false, false, "Die"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GM().mCurrentLeftTime = c.leftTime;
        GM().isDropWater = c.water;
        GM().isThornKill = c.thorn;
        EXPECT_EQ(FailPanel::DeathCauseKey(), c.key);
    }
    // The same rule seen through the panel itself: 0 seconds left is shown as the text for
    // "TimeOut".
    Play();
    GM().mCurrentLeftTime = 0;
    FailPanel* panel = Die();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextAt(panel->gameObject(), "DeathDes"), "Time's up!");
}

TEST_F(FailPanelTest, OffersTheSkillThatCountersTheCause) {
    Play();
    // Each cause has its own counter skill. In the last case FlyInWater cannot rise any further,
    // so the choice moves on to the enemy and gives Shield.
    struct Case {
        const char* what;
        bool water, thorn, enemy;
        SkillType waterMaxed;  // a counter skill already at its maximum, or None
        SkillType expected;
    } cases[] = {
        {"drowned", true, false, false, SkillType::None, SkillType::FlyInWater},
        {"thorns", false, true, false, SkillType::None, SkillType::ImmuneThorn},
        {"enemy", false, false, true, SkillType::None, SkillType::Shield},
        {"drowned with FlyInWater maxed, an enemy too", true, false, true, SkillType::FlyInWater,
         SkillType::Shield},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a skill maxed out by one case would still be maxed in the next.
        Skills().ResetSkill();
        if (c.waterMaxed != SkillType::None) MaxOut(c.waterMaxed);
        GM().isDropWater = c.water;
        GM().isThornKill = c.thorn;
        GM().isEnemyKill = c.enemy;
        EXPECT_EQ(FailPanel::CheckSkill(), c.expected);
    }
}

TEST_F(FailPanelTest, WithoutACounterSkillTheOfferDrawDecides) {
    Play();
    Skills().ResetSkill();
    MaxOut(SkillType::FlyInWater);
    GM().isDropWater = true;
    // The test pins no particular skill. It checks that an empty draw gives None, and that
    // otherwise the maxed-out FlyInWater is not offered although the ball drowned.
    std::vector<SkillType> offer = Skills().GetRandomSKill();
    SkillType chosen = FailPanel::CheckSkill();
    if (offer.empty())
        EXPECT_EQ(chosen, SkillType::None);
    else
        EXPECT_NE(chosen, SkillType::FlyInWater);
    // With nothing unlocked there is nothing to offer: no skill and no icon.
    Skills().mUnlockedSkill.clear();
    EXPECT_EQ(FailPanel::CheckSkill(), SkillType::None);
    FailPanel* panel = Die();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->skillType, SkillType::None);
    EXPECT_FALSE(Shown(panel->gameObject(), "skill"));
}

TEST_F(FailPanelTest, SkipIsOfferedFromTheFourthDeathOfTheBigLevel) {
    // Play() enters the same big level each time and does not clear its death count, so the count
    // climbs from 1 to 5 and Skip first shows at 4.
    for (int death = 1; death <= 5; ++death) {
        SCOPED_TRACE("death " + std::to_string(death));
        Play();
        FailPanel* panel = Die();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(GM().mBigLevelDieTime, death);
        EXPECT_EQ(Shown(panel->gameObject(), "Skip"), death >= 4);
        // The panel has to be gone before the next round, because Die() looks it up by name.
        Close(panel);
    }
}

TEST_F(FailPanelTest, RebirthAfterTheTimeRanOutRefillsTheCountdownAndGrantsTheSkill) {
    Play();
    // Two causes at once: the empty countdown is what gets refilled, while the skill offered
    // follows from the water.
    GM().isDropWater = true;
    GM().mCurrentLeftTime = 0;
    FailPanel* panel = Die();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->skillType, SkillType::FlyInWater);
    EXPECT_EQ(TextAt(panel->gameObject(), "skillname").empty(), false);
    int before = Skills().GetSkillLevel(SkillType::FlyInWater, false);
    // The raw pointer cannot tell that the panel was destroyed; this reference turns false when it
    // is, which the last check relies on.
    engine::Ref<FailPanel> ref(panel);
    ClickButton(panel->gameObject(), "Reborn");
    EXPECT_FLOAT_EQ(GM().mCurrentLeftTime, GM().GetCurrentLifeTime());
    EXPECT_EQ(Skills().GetSkillLevel(SkillType::FlyInWater, false), before + 1);
    EXPECT_FALSE(GM().mIsLevelFail);
    EXPECT_TRUE(GM().mIsPause);  // the ball takes the game up again
    EXPECT_EQ(GM().rebornCount, 1);
    Step(30);
    EXPECT_FALSE(ref);
}

TEST_F(FailPanelTest, NoRebirthWithoutAWatchedVideo) {
    // The first case would count as watched if a video existed, so it shows that availability is
    // checked on its own.
    struct Case {
        const char* what;
        bool available, watched;
    } cases[] = {{"no video to show", false, true}, {"video closed early", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App().videoAvailable = c.available;
        App().videoWatched = c.watched;
        Play();
        GM().mCurrentLeftTime = 0;
        FailPanel* panel = Die();
        ASSERT_NE(panel, nullptr);
        int skills = Skills().CurrentSkillCount();
        ClickButton(panel->gameObject(), "Reborn");
        Step(30);
        // Nothing may be granted: countdown, skills and rebirth count are unchanged, the level is
        // still failed and the panel stays open.
        EXPECT_EQ(GM().mCurrentLeftTime, 0);
        EXPECT_EQ(Skills().CurrentSkillCount(), skills);
        EXPECT_TRUE(GM().mIsLevelFail);
        EXPECT_EQ(GM().rebornCount, 0);
        EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
        Close(panel);
    }
}

TEST_F(FailPanelTest, NoThanksTurnsToTheRetryPageThatWarnsOfLostSkills) {
    Play();
    Skills().AddSkill(SkillType::Shield, 1);
    FailPanel* panel = Die();
    ASSERT_NE(panel, nullptr);
    engine::GameObject* go = panel->gameObject();
    EXPECT_TRUE(Shown(go, "@Fail:Loseskill"));
    EXPECT_EQ(TextAt(go, "@Fail:Loseskill"), "Retrying loses all your skills!");
    ClickButton(go, "Nothanks");
    // The click only starts the page turn; the pages themselves are checked after the animation
    // has had time to run.
    EXPECT_EQ(StateOf(go), FailPanel::kSecondPageState);
    Step(30);
    EXPECT_TRUE(Shown(go, "RetryPage"));
    EXPECT_FALSE(Shown(go, "RebornPage"));
}

TEST_F(FailPanelTest, TheSkillWarningIsHiddenWithoutSkills) {
    Play();
    Skills().ResetSkill();
    FailPanel* panel = Die();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(panel->gameObject(), "@Fail:Loseskill"));
}

TEST_F(FailPanelTest, RetryStartsTheBigLevelOverWithoutSkillsOrDifficulty) {
    // A streak of 5 and two Shield levels give the retry something to clear, and give the event
    // values that differ from zero.
    GM().SetMBigLevelFinishBeforeDie(5);
    Play(2, 2);
    Skills().AddSkill(SkillType::Shield, 2);
    FailPanel* panel = Die();
    ASSERT_NE(panel, nullptr);
    engine::GameObject* go = panel->gameObject();
    // On sub level 2 the first mark is filled, the second is the current one and the third is
    // still empty.
    EXPECT_TRUE(Shown(go, "LevelLayer/1/fill"));
    EXPECT_TRUE(Shown(go, "LevelLayer/2/now"));
    EXPECT_FALSE(Shown(go, "LevelLayer/3/fill"));
    // Retry is on the second page, so the panel has to be turned there first.
    ClickButton(go, "Nothanks");
    Step(30);
    ClickButton(go, "Retry");
    RunFor(4);
    // Must be an ASSERT: the lookup below dereferences the event, which would be null if none had
    // been recorded.
    ASSERT_EQ(CountEvents("levelfail"), 1);
    const engine::AnalyticsEvent* fail = nullptr;
    for (const auto& e : engine::Analytics::Events())
        if (e.name == "levelfail") fail = &e;
    auto param = [&](const char* name) {
        const engine::AnalyticsValue* value = fail->params.Find(name);
        return value ? value->ToJson() : "<none>";
    };
    EXPECT_EQ(param("level"), "\"2_2\"");
    EXPECT_EQ(param("count"), "5");
    // The event holds the skills and the streak as they were before the retry, while the checks
    // below find both at 0. It therefore has to be built before they are cleared.
    EXPECT_EQ(param("skillCount"), "2");
    EXPECT_EQ(param("diffcultPoint"), "5");
    // rfind with position 0 matches only at the start, so this tests the prefix of the first
    // recorded call.
    EXPECT_EQ(App().calls.front().rfind("UmengLevelFail ", 0), 0u);
    EXPECT_EQ(GM().GetCurrentSubLevel(), 1);
    EXPECT_EQ(GM().MBigLevelFinishBeforeDie(), 0);
    EXPECT_EQ(Skills().CurrentSkillCount(), 0);
    EXPECT_EQ(sceneBuilds, 2);
}

}  // namespace
}  // namespace slingball::ui_test
