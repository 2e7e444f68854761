/*
 * Checks three views of the skills: the icon row of the current run, the overview panel opened by
 * a button, and the element on the pause screen. The tests first set owned levels or unlocks in
 * the shared skill manager, then spawn the prefab and read back its texts, sprites and active
 * flags. Presses and releases are followed by some simulated time where the view needs it to
 * settle.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/StringTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillIconElement.h"
#include "skills/SkillPanel.h"
#include "tests/skills/SkillScreenFixture.h"

namespace slingball::test {
namespace {

using S = SkillType;

class SkillListsTest : public SkillScreenFixture {};

TEST_F(SkillListsTest, IconRowShowsLevelsAboveOneAndNothingForASpentSkill) {
    Skills().AddSkill(S::Shield, 2);
    Skills().AddSkill(S::Bullet, 1);
    Skills().AddSkill(S::LifeAdd, 1);
    Skills().RemoveSkill(S::LifeAdd);  // the extra life was spent: an entry at 0
    engine::GameObject* row = Spawn("UI/Prefabs/SkillLayer");
    RunFor(0.2);

    struct Case {
        S skill;
        bool shown;
        bool numShown;
        const char* num;
    };
    // Shield at level 2 shows "X2". Bullet at level 1 shows its icon with the number hidden, so
    // there is no text to compare.
    const Case cases[] = {{S::Shield, true, true, "X2"}, {S::Bullet, true, false, nullptr}};
    for (const Case& c : cases) {
        engine::GameObject* icon = TolvikUtils::FindObjectByName(row, SkillTypeName(c.skill));
        ASSERT_NE(icon, nullptr) << SkillTypeName(c.skill);
        EXPECT_EQ(icon->activeSelf(), c.shown);
        EXPECT_EQ(Child(icon, "num")->activeSelf(), c.numShown);
        if (c.num) {
            EXPECT_EQ(TextOf(icon, "num"), c.num);
        }
        EXPECT_NE(icon->GetComponent<engine::Image>()->sprite, nullptr);
    }
    engine::GameObject* spent = TolvikUtils::FindObjectByName(row, "LifeAdd");
    // Both outcomes are fine for an entry at 0: no icon was made, or one is there but inactive.
    EXPECT_TRUE(!spent || !spent->activeSelf());

    // A skill change redraws the row: Bullet now counts two, Shield is gone after a new run.
    Skills().AddSkill(S::Bullet, 1);
    // One level plus one gives "X2". No frame runs in between, so the row has to redraw inside the
    // change event itself.
    EXPECT_EQ(TextOf(TolvikUtils::FindObjectByName(row, "Bullet"), "num"), "X2");
    Skills().ResetSkill();
    // The icon is looked up and used directly, so the row must hide it and keep it in the tree; a
    // destroyed icon would break this line.
    EXPECT_FALSE(TolvikUtils::FindObjectByName(row, "Shield")->activeSelf());
}

TEST_F(SkillListsTest, OverviewCountsTheUnlockedSkillsAndListsAllNineteen) {
    // Fixes the unlocked set at four whatever the shipped table unlocks, so the text is "4/19" and
    // the bar is filled to about 0.21.
    UnlockOnly({S::Shield, S::Bullet, S::Missile, S::Laser});
    engine::GameObject* button = Spawn("UI/Prefabs/SkillBtn");
    Step();
    Click(button);
    Step();
    engine::GameObject* go = engine::GameObject::Find("Canvas/SkillPanel");
    ASSERT_NE(go, nullptr);
    Step();
    EXPECT_EQ(TextOf(go, "progressText"), "4/19");
    EXPECT_NEAR(Child(go, "progress")->GetComponent<engine::Image>()->fillAmount(), 4.0f / 19,
                1e-5);
    EXPECT_EQ(CountEvents("OpenSkillPanel"), 1);

    engine::GameObject* list = Child(go, "Panel");
    ASSERT_EQ(list->transform()->childCount(), 19);
    for (int i = 0; i < 19; ++i) {
        // The children follow the skill values, so child i has to show SkillAt(i). The presses
        // further down rely on the same order to find an element by its skill.
        auto* element =
            list->transform()->GetChild(i)->gameObject()->GetComponent<SkillIconElement>();
        ASSERT_NE(element, nullptr);
        S skill = SkillAt(i);
        EXPECT_EQ(element->currentSkillType, skill);
        bool unlocked =
            skill == S::Shield || skill == S::Bullet || skill == S::Missile || skill == S::Laser;
        EXPECT_EQ(element->isUnlock, unlocked) << SkillTypeName(skill);
        // The child called "unlock" is active while the skill is still locked, and the name text
        // stays empty for as long.
        EXPECT_EQ(Child(element->gameObject(), "unlock")->activeSelf(), !unlocked);
        EXPECT_EQ(TextOf(element->gameObject(), "name"), unlocked ? SkillDisplay::Name(skill) : "");
    }
    // The elements do not lie on top of each other.
    auto pos = [&](int i) {
        // The cast is unchecked, so it holds only while the list's children are UI objects with a
        // RectTransform.
        return static_cast<engine::RectTransform*>(list->transform()->GetChild(i))
            ->anchoredPosition();
    };
    EXPECT_NE(pos(0), pos(1));
    EXPECT_NE(pos(0), pos(5));

    // Pressing explains the skill above the element (a locked one says how to unlock it);
    // the release hides the box again.
    engine::GameObject* locked = list->transform()->GetChild(SkillIndex(S::Through))->gameObject();
    Press(locked);
    engine::GameObject* box = Child(go, "skillDesc");
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(TextOf(box, "skillDescText"), StringTemplate::Tem("SkillLocked")->text);
    // The box moves to the pressed element: its height must be 1.5 world units above that element,
    // within a small tolerance.
    EXPECT_NEAR(box->transform()->position().y - locked->transform()->position().y, 1.5f, 1e-4);
    Release(locked);
    RunFor(0.3);
    EXPECT_FALSE(box->activeSelf());
    engine::GameObject* open = list->transform()->GetChild(SkillIndex(S::Laser))->gameObject();
    Press(open);
    EXPECT_EQ(TextOf(box, "skillDescText"), SkillDisplay::Desc(S::Laser));
    Release(open);

    engine::Ref<engine::GameObject> ref(go);
    Click(Child(go, "Close"));
    RunFor(0.5);
    EXPECT_FALSE(ref);
}

TEST_F(SkillListsTest, PauseElementShowsTheLevelFromTwoOnAndAlwaysTheDescription) {
    Skills().AddSkill(S::Aimline, 3);
    Skills().AddSkill(S::Missile, 1);
    engine::GameObject* pauseLayer =
        Spawn("UI/Prefabs/SkillPanel/SkillPanel");  // holds a "skillDesc"
    struct Case {
        S skill;
        bool numShown;
        const char* num;
    };
    const Case cases[] = {{S::Aimline, true, "X3"}, {S::Missile, false, nullptr}};
    for (const Case& c : cases) {
        engine::GameObject* go = Spawn("UI/Prefabs/PauseLayer/pauseSkillIconElement");
        auto* element = go->GetComponent<PauseSkillIconElement>();
        ASSERT_NE(element, nullptr);
        // The element gets the layer when it is loaded, and a press then writes the description
        // into the box of that layer. Both cases share this one box.
        element->LoadSkill(c.skill, pauseLayer);
        EXPECT_EQ(TextOf(go, "name"), SkillDisplay::Name(c.skill));
        EXPECT_EQ(Child(go, "num")->activeSelf(), c.numShown) << SkillTypeName(c.skill);
        if (c.num) {
            EXPECT_EQ(TextOf(go, "num"), c.num);
        }
        EXPECT_NE(go->GetComponent<engine::Image>()->sprite, nullptr);
        Step();
        Press(go);
        EXPECT_EQ(TextOf(Child(pauseLayer, "skillDesc"), "skillDescText"),
                  SkillDisplay::Desc(c.skill));
        Release(go);
        // Gives the release time to take effect before the next case uses the same box.
        RunFor(0.3);
    }
}

}  // namespace
}  // namespace slingball::test
