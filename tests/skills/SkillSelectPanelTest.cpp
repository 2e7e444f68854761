/*
 * Checks the skill selection panel from offer to choice: which skills fill the three cards, when a
 * video re-roll is possible, and what choosing a card changes. Each panel test first fixes the set
 * of unlocked skills, because that set decides the offer, and only then opens the panel. Outcomes
 * are read from the panel's skill list, its texts, the skill registry and the recorded events. The
 * last test needs no engine world and checks the ranking of cards on bare panels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/ui/Image.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillSelectPanel.h"
#include "tests/skills/SkillScreenFixture.h"

namespace slingball::test {
namespace {

using S = SkillType;
using SkillList = std::vector<SkillType>;

class SkillSelectPanelTest : public SkillScreenFixture {
protected:
    // The close counter is attached before the first frame runs, so a close during that frame
    // would be counted too. Returns null when the template or its component is absent.
    SkillSelectPanel* Open() {
        engine::GameObject* go = Spawn(SkillSelectPanel::kPath);
        SkillSelectPanel* panel = go ? go->GetComponent<SkillSelectPanel>() : nullptr;
        if (panel) panel->OnCloseCallback.Add([this] { ++closes; });
        Step();
        return panel;
    }
    // Card objects are numbered from 1 while skillTypeList starts at 0, so card 2 shows
    // skillTypeList[1].
    engine::GameObject* Card(SkillSelectPanel* panel, int i) {
        return Child(panel->gameObject(), "Skill" + std::to_string(i));
    }
    int closes = 0;
};

TEST_F(SkillSelectPanelTest, TwoCandidatesFillThreeCardsAndAReRollFindsNothingElse) {
    UnlockOnly({S::Shield, S::Bullet});
    SkillSelectPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    SkillList cards = panel->skillTypeList;
    ASSERT_EQ(cards.size(), 3u);
    // With two candidates the third card repeats the first, as in Shield, Bullet, Shield. The
    // order of the two is random, so only the pattern and the set are checked.
    EXPECT_EQ(cards[0], cards[2]);
    EXPECT_NE(cards[0], cards[1]);
    EXPECT_EQ((std::set<S>{cards.begin(), cards.end()}), (std::set<S>{S::Shield, S::Bullet}));
    // Every card shows its skill: icon at native size, name, and its description below.
    for (int i = 1; i <= 3; ++i) {
        S skill = cards[static_cast<size_t>(i - 1)];
        engine::GameObject* card = Card(panel, i);
        EXPECT_EQ(TextOf(card, "name"), SkillDisplay::Name(skill)) << i;
        EXPECT_FALSE(SkillDisplay::Name(skill).empty());
        EXPECT_EQ(TextOf(panel->gameObject(), "skillDescText" + std::to_string(i)),
                  SkillDisplay::Desc(skill));
        auto* img = Child(card, "img")->GetComponent<engine::Image>();
        ASSERT_NE(img->sprite, nullptr);
        EXPECT_EQ(img->NativeSize(), engine::Vector2(192, 192));
    }
    // Nothing else qualifies: no re-roll is offered, and a redraw keeps the cards on show.
    EXPECT_FALSE(Child(panel->gameObject(), "Get")->activeSelf());
    // A redraw excludes the skills on show, which here leaves no candidate, so the list must stay
    // as it was and not become empty.
    panel->Draw();
    EXPECT_EQ(panel->skillTypeList, cards);
    EXPECT_EQ(App().videosShown, 0);
}

TEST_F(SkillSelectPanelTest, ReRollForAVideoShowsOnlyTheSkillsNotOnShow) {
    // Five unlocked skills with three on show leave exactly two for the re-roll, which then fill
    // the cards in the pattern A, B, A.
    UnlockOnly({S::Aimline, S::Shield, S::Bullet, S::LifeAdd, S::TimeSlow});
    SkillSelectPanel* panel = Open();
    SkillList first = panel->skillTypeList;
    ASSERT_EQ(std::set<S>(first.begin(), first.end()).size(), 3u);
    engine::GameObject* get = Child(panel->gameObject(), "Get");
    ASSERT_TRUE(get->activeInHierarchy());

    Click(get);
    EXPECT_EQ(App().videosShown, 1);
    RunFor(0.6);  // the cards turn and are redrawn halfway
    SkillList second = panel->skillTypeList;
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], second[2]);
    EXPECT_NE(second[0], second[1]);
    for (S skill : second)
        EXPECT_EQ(std::count(first.begin(), first.end(), skill), 0) << SkillTypeName(skill);
    EXPECT_EQ(TextOf(Card(panel, 2), "name"), SkillDisplay::Name(second[1]));
}

TEST_F(SkillSelectPanelTest, AVideoNotWatchedToTheEndKeepsTheCards) {
    UnlockOnly({S::Aimline, S::Shield, S::Bullet, S::LifeAdd, S::TimeSlow});
    // The video is still shown and counted, but its callback receives false, so the count reaches
    // 1 while the cards stay.
    App().pays = false;
    SkillSelectPanel* panel = Open();
    SkillList first = panel->skillTypeList;
    Click(Child(panel->gameObject(), "Get"));
    RunFor(0.6);
    EXPECT_EQ(App().videosShown, 1);
    EXPECT_EQ(panel->skillTypeList, first);
}

TEST_F(SkillSelectPanelTest, ChoosingACardRaisesThatSkillOnceShowsItsHintAndCloses) {
    UnlockOnly({S::Aimline, S::Shield, S::Bullet});
    // All three candidates start at level 1, a total of 3. Whichever card is chosen, its skill
    // must reach level 2 and the total 4; a choice applied twice would give 3 and 5.
    Skills().AddSkill(S::Shield, 1);
    Skills().AddSkill(S::Bullet, 1);
    Skills().AddSkill(S::Aimline, 1);
    SkillSelectPanel* panel = Open();
    // The Ref turns false once the panel is destroyed, which the raw pointer could not tell.
    engine::Ref<SkillSelectPanel> ref(panel);
    S chosen = panel->skillTypeList[1];
    ASSERT_FALSE(HintLayer()->activeSelf());

    engine::GameObject* card = Card(panel, 2);
    Click(card);
    Click(card);  // a second press while the panel goes changes nothing
    EXPECT_EQ(Skills().GetSkillLevel(chosen, false), 2);
    EXPECT_EQ(Skills().CurrentSkillCount(), 4);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(CountEvents("chooseSkill"), 1);
    EXPECT_EQ(TextParam("chooseSkill", "skillName"), std::string(SkillTypeName(chosen)));
    EXPECT_TRUE(HintLayer()->activeSelf());
    EXPECT_EQ(TextOf(HintLayer(), "skillDescText"), SkillDisplay::Desc(chosen));

    RunFor(1.0);  // the out animation ends the panel, after the cooldown a press finds nothing
    EXPECT_FALSE(ref);
    EXPECT_EQ(Skills().CurrentSkillCount(), 4);
    EXPECT_EQ(closes, 1);
}

TEST_F(SkillSelectPanelTest, AnEmptyOfferLeavesNoCardsAndAnyPressStillCloses) {
    UnlockOnly({S::Shield});
    // The only unlocked skill is at its maximum, so no candidate remains and the list is empty.
    Maximise(S::Shield);
    SkillSelectPanel* panel = Open();
    engine::Ref<SkillSelectPanel> ref(panel);
    EXPECT_TRUE(panel->skillTypeList.empty());
    EXPECT_FALSE(Card(panel, 1)->activeSelf());
    // Index 0 is out of range for the empty list. The panel must still close and report it once,
    // without recording a choice.
    panel->Choose(0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(CountEvents("chooseSkill"), 0);
    RunFor(1.0);
    EXPECT_FALSE(ref);
}

TEST(SkillSelectStrongestCardTest, TakesTheSkillWhoseObjectsDownTargetsElseTheFirstCard) {
    struct Case {
        SkillList cards;
        int card;
    };
    // The expected value is an index from 0. In the second case Bullet at index 2 wins over
    // ShockWave at index 0, so rank counts before position; position only settles ties. With no
    // such skill, or no cards at all, the result is 0.
    const Case cases[] = {
        {{S::Aimline, S::Missile, S::Shield}, 1},
        {{S::ShockWave, S::Shield, S::Bullet}, 2},  // bullets before waves
        {{S::AttackSword, S::Laser, S::Laser}, 1},  // the first of equals
        {{S::Aimline, S::TimeSlow, S::Shield}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        SkillSelectPanel panel;
        panel.skillTypeList = c.cards;
        EXPECT_EQ(panel.StrongestCard(), c.card) << testing::PrintToString(c.cards);
    }
}

}  // namespace
}  // namespace slingball::test
