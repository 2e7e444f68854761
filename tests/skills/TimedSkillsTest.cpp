/*
 * Checks that the timed skills write their level's values into the shared SkillManager and put the
 * defaults back when they end. Each test attaches one skill to a fresh object, steps it through
 * levels with SkillChange, then destroys the object and reads the manager again. Levels outside
 * the table must give the defaults as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "skills/SkillManager.h"
#include "skills/timed/AimlineSkill.h"
#include "skills/timed/TimeSlowSkill.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedGame.h"

namespace slingball::test {
namespace {

// The timed skills on an object of their own, writing the registry's shared tuning values.
class TimedSkillsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // On failure ASSERT leaves SetUp at once, and gtest then skips the test body but still
        // calls TearDown.
        ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
        EngineFixture::SetUp();
        SkillManager::Instance();
    }
    void TearDown() override {
        // The engine is torn down while the shipped game is still open, the reverse of SetUp.
        EngineFixture::TearDown();
        testing_support::CloseShippedGame();
    }
    SkillManager& Skills() { return *SkillManager::Instance(); }
    template <class T>
    T* Carrier() {
        return engine::GameObject::Create("timedSkill")->AddComponent<T>();
    }

    engine::PrefsStore prefs;
    engine::LogCapture log;
};

TEST_F(TimedSkillsTest, AimLineLevelsSetReflectionsAndLengthAndItsEndRestoresTheDefaults) {
    struct Case {
        int level, reflections, length;
    };
    auto* skill = Carrier<AimlineSkill>();
    // Levels 1 to 4 give 2 + level reflections and a length of 5 + 2 × level, so level 3 gives 5
    // and 11. Levels 0 and 5 fall back to 2 and 5.
    for (const Case& c : {Case{1, 3, 7}, Case{2, 4, 9}, Case{3, 5, 11}, Case{4, 6, 13},
                          Case{0, 2, 5}, Case{5, 2, 5}}) {
        skill->SkillChange(c.level);
        EXPECT_EQ(skill->SkillLevel, c.level);
        EXPECT_EQ(Skills().aimReflectTime, c.reflections) << c.level;
        EXPECT_EQ(Skills().aimLineMaxLength, c.length) << c.level;
    }
    skill->SkillChange(4);
    // Even a longer line set by the follower goes back to the default.
    Skills().aimLineMaxLength = 13;
    // Destruction takes effect within the call, so the defaults can be checked without running a
    // frame.
    engine::DestroyImmediate(skill->gameObject());
    EXPECT_EQ(Skills().aimReflectTime, 2);
    EXPECT_EQ(Skills().aimLineMaxLength, 5);
}

TEST_F(TimedSkillsTest, TimeSlowLevelsSetTheAimingTimeScaleAndItsEndRestoresTheNormalOne) {
    struct Case {
        int level;
        float ratio;
    };
    auto* skill = Carrier<TimeSlowSkill>();
    for (const Case& c :
         {Case{1, 0.025f}, Case{2, 0.02f}, Case{3, 0.015f}, Case{4, 0.01f}, Case{0, 0.05f}}) {
        skill->SkillChange(c.level);
        EXPECT_FLOAT_EQ(skill->SlowerTimeScaleRatio, c.ratio) << c.level;
        EXPECT_FLOAT_EQ(Skills().CurrentTimeScaleRatio, c.ratio) << c.level;
    }
    EXPECT_TRUE(std::any_of(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
        return line.starts_with("CurrentTimeScaleRatio:");
    }));
    // The loop ended on level 0, which already has the normal ratio. Going back to level 4 makes
    // the restore visible.
    skill->SkillChange(4);
    engine::DestroyImmediate(skill->gameObject());
    EXPECT_FLOAT_EQ(Skills().CurrentTimeScaleRatio, 0.05f);
}

}  // namespace
}  // namespace slingball::test
