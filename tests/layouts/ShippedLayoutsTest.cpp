// The authored layouts of big levels 1 to 33 as the game loads them: each map is sound, has the
// ground and the ball's start, a target in every variant, and its skill box (sub level 2 from
// big level 3 on) lies in the skill map that the game shows only when a box is due.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/level/LevelMapLoader.h"
#include "engine/tilemap/Tilemap.h"
#include "game/GameLevelRules.h"
#include "level/SkillBox.h"
#include "level/Target.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {
namespace {

struct Layout {
    std::string name;
    bool skillBox;  // holds a skill box in a "SkillMap"
};

constexpr int kAuthoredBigLevels = 33;

// "L01_1", "L01_2", "L01_chestlevel", ... for every authored big level.
std::vector<Layout> AuthoredLayouts() {
    std::vector<Layout> layouts;
    for (int big = 1; big <= kAuthoredBigLevels; ++big) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "L%02d_", big);
        layouts.push_back({std::string(prefix) + "1", false});
        layouts.push_back({std::string(prefix) + "2", big >= 3});
        layouts.push_back({std::string(prefix) + "chestlevel", false});
    }
    return layouts;
}

const std::string kFolder = SLINGBALL_ASSETS_DIR "/Entities/Prefabs/Level/finish/";

class ShippedLayoutsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::SetLevelAssetRules(slingball::GameLevelRules());
        ASSERT_TRUE(engine::ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json"));
    }
    static engine::GameObject* Child(const engine::GameObject& root, const char* name) {
        engine::Transform* t = root.transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(ShippedLayoutsTest, EachIsSoundWithGroundBallATargetPerVariantAndItsSkillBox) {
    for (const Layout& layout : AuthoredLayouts()) {
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(
            engine::ValidateLevelFile(kFolder + layout.name + ".tmx", slingball::GameLevelRules()),
            std::vector<std::string>{});

        engine::LogCapture capture;
        auto asset = engine::Resources::Load<engine::PrefabAsset>(
            std::string("Entities/Prefabs/Level/finish/") + layout.name);
        ASSERT_NE(asset, nullptr);
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
        const engine::GameObject& root = asset->Root();

        engine::GameObject* ground = Child(root, "GroundMap");
        ASSERT_NE(ground, nullptr);
        auto* tiles = ground->GetComponent<engine::Tilemap>();
        ASSERT_NE(tiles, nullptr);
        EXPECT_GT(tiles->GetUsedTilesCount(), 0);
        EXPECT_NE(Child(root, "Objects/ball"), nullptr);

        for (const char* variant : {"1", "2", "3"}) {
            engine::GameObject* group = Child(root, variant);
            ASSERT_NE(group, nullptr) << "variant " << variant;
            EXPECT_FALSE(group->GetComponentsInChildren<Target>(true).empty())
                << "variant " << variant;
        }

        engine::GameObject* skillMap = Child(root, "SkillMap");
        std::vector<SkillBox*> boxes = root.GetComponentsInChildren<SkillBox>(true);
        EXPECT_EQ(skillMap != nullptr, layout.skillBox);
        EXPECT_EQ(!boxes.empty(), layout.skillBox);
        for (const SkillBox* box : boxes) {
            ASSERT_NE(skillMap, nullptr);
            EXPECT_TRUE(box->transform()->IsChildOf(skillMap->transform()))
                << "a skill box outside the skill map would show in every play";
        }
    }
}

}  // namespace
}  // namespace slingball::test
