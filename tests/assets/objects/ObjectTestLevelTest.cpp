/*
 * Checks the ObjectTest level as data: that its map file converts, that it holds the kinds of
 * objects the behaviour tests rely on, and that its targets are split into three variant groups.
 * The second and third tests read the loaded asset's own tree, where the groups are still
 * complete. The third also makes a copy per variant and compares the count that LevelBuild reports
 * with the count in the matching group.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/level/LevelMapLoader.h"
#include "game/GameLevelRules.h"
#include "game/LevelBuild.h"
#include "level/Target.h"
#include "tests/assets/objects/ObjectWorld.h"

namespace slingball::test {
namespace {

using engine::GameObject;

class ObjectTestLevelTest : public ObjectWorld {
protected:
    // Components below `root` (inactive included) by registered type name.
    static std::map<std::string, int> CountTypes(const GameObject& root) {
        // Counts this object's components, then adds the totals of each child's subtree. One Coin
        // on the root and two below give 3. Components without a registered type are left out.
        std::map<std::string, int> counts;
        for (const auto& c : root.components())
            if (const engine::ComponentType* type = c->Type()) ++counts[type->name];
        for (const auto& child : root.children())
            for (const auto& [name, n] : CountTypes(*child)) counts[name] += n;
        return counts;
    }
};

TEST_F(ObjectTestLevelTest, ConvertsWithoutProblems) {
    // Reads the map source from the assets directory, while the other tests load the level through
    // Resources.
    const std::vector<std::string> problems = engine::ValidateLevelFile(
        std::string(SLINGBALL_ASSETS_DIR) + "/" + kLevel + ".tmx", slingball::GameLevelRules());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ObjectTestLevelTest, HoldsEveryKindOfLevelObject) {
    // Looks at the asset itself, without a copy, so no variant has been chosen yet and the groups
    // are untouched.
    auto layout = engine::Resources::Load<engine::PrefabAsset>(kLevel);
    ASSERT_TRUE(layout);
    const std::map<std::string, int> counts = CountTypes(layout->Root());
    // What a designer places; bullets, payout hints and flying coins are spawned by these.
    const std::map<std::string, int> atLeast = {
        {"TargetBox", 1},   {"TargetRabbit", 1}, {"KeyTarget", 1},    {"Coin", 1},
        {"Diamond", 1},     {"CoinBox", 1},      {"SkillBox", 1},     {"Spike", 1},
        {"Prohibit", 1},    {"MoveWall", 1},     {"MoveBox", 1},      {"BreakBox", 1},
        {"BreakGround", 1}, {"WaterLayer", 1},   {"IceGround", 1},    {"Delivery", 2},
        {"Tree", 1},        {"Cannon", 1},       {"BulletCannon", 1}, {"LaserCannon", 1},
    };
    for (const auto& [type, n] : atLeast) {
        auto it = counts.find(type);
        // A kind that doesn't occur has no entry in the map and is counted as 0.
        EXPECT_GE(it == counts.end() ? 0 : it->second, n) << type;
    }
    // Every target belongs to a variant group.
    for (Target* t : layout->Root().GetComponentsInChildren<Target>(true)) {
        std::string group;
        // Climbs to the ancestor directly below the root, whose name is the group. Objects may be
        // nested deeper inside a group. A target placed directly under the root finds no group and
        // fails.
        for (engine::Transform* p = t->transform()->parent(); p; p = p->parent())
            if (p->parent() == layout->Root().transform()) group = p->gameObject()->name();
        EXPECT_TRUE(group == "1" || group == "2" || group == "3")
            << t->gameObject()->name() << " is in '" << group << "'";
    }
}

TEST_F(ObjectTestLevelTest, OnlyTheChosenVariantsTargetsCount) {
    auto layout = engine::Resources::Load<engine::PrefabAsset>(kLevel);
    ASSERT_TRUE(layout);
    // A missing group counts as 0, which the check for more than zero then catches.
    auto inGroup = [&](const char* group) {
        GameObject* g = TolvikUtils::FindObjectByName(&layout->Root(), group);
        return g ? static_cast<int>(g->GetComponentsInChildren<Target>(true).size()) : 0;
    };
    const struct {
        DifficultyType variant;
        const char* group;
    } cases[] = {
        {DifficultyType::Easy, "1"}, {DifficultyType::Normal, "2"}, {DifficultyType::Hard, "3"}};
    int total = 0;
    for (const auto& c : cases) total += inGroup(c.group);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const int expected = inGroup(c.group);
        EXPECT_GT(expected, 0);
        // Makes the comparison below meaningful: if one group held all the targets, counting
        // without regard to the variant would give the same number.
        EXPECT_LT(expected, total);
        GameObject* level = TolvikUtils::InstantiateTemplate(kLevel);
        ASSERT_NE(level, nullptr);
        // The variant must be set before counting, since it decides which targets count.
        LevelBuild::SetLevelProperty(level, c.variant);
        EXPECT_EQ(LevelBuild::GetTargetNumbers(level), expected);
        // Removed at once, so the next variant starts without the previous copy in the scene.
        engine::DestroyImmediate(level);
    }
}

}  // namespace
}  // namespace slingball::test
