// The texts a player reads come from the string tables, so that a Chinese device shows Chinese.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "app/ScreenLabels.h"

namespace {

using slingball::ScreenLabel;

bool HasWords(const std::string& text) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    return std::adjacent_find(text.begin(), text.end(),
                              [&](char a, char b) { return letter(a) && letter(b); }) != text.end();
}

TEST(ScreenLabelsTest, EveryShippedLabelWithWordsIsKeyedOrFilledByTheCode) {
    // "file: path" of the labels whose file text is a placeholder that the code replaces with a
    // string-table text when the screen opens, and the game's name on the title.
    const std::set<std::string> filledByCode = {
        "UI/Prefabs/Daily/day_future.prefab.json: day_future/day",
        "UI/Prefabs/Daily/day_now.prefab.json: day_now/day",
        "UI/Prefabs/Daily/day_skiped.prefab.json: day_skiped/day",
        "UI/Prefabs/InLevelPanel.prefab.json: InLevelPanel/LogoLayer/title",
        "UI/Prefabs/SkillSelect/SkillSelectPanel.prefab.json: SkillSelectPanel/Cards/Skill1/name",
        "UI/Prefabs/SkillSelect/SkillSelectPanel.prefab.json: SkillSelectPanel/Cards/Skill2/name",
        "UI/Prefabs/SkillSelect/SkillSelectPanel.prefab.json: SkillSelectPanel/Cards/Skill3/name",
        "UI/Prefabs/Store/StorePanel.prefab.json: StorePanel/collectLayer/typeName",
    };
    // The engine's own demonstration scene, for developers.
    const std::string developerScene = "Scenes/EngineShowcase.scene.json";
    size_t keyed = 0;
    for (const ScreenLabel& label : slingball::ScreenLabels(SLINGBALL_ASSETS_DIR)) {
        if (label.file == developerScene) continue;
        if (label.HasKey()) {
            ++keyed;
            continue;
        }
        if (!HasWords(label.text) || filledByCode.count(label.file + ": " + label.path)) continue;
        ADD_FAILURE() << label.file << ": " << label.path << " shows \"" << label.text
                      << "\" in every language: name it \"@Screen:Thing\" and give that key a "
                         "text in both string tables";
    }
    EXPECT_GT(keyed, 50u);  // the walk found the screens' keyed labels
}

TEST(ScreenLabelsTest, LabelsAreFoundInTemplatesAndScenesWithTheirPaths) {
    bool pauseTitle = false;
    for (const ScreenLabel& label : slingball::ScreenLabels(SLINGBALL_ASSETS_DIR)) {
        if (label.file == "UI/Prefabs/PauseLayer/PauseLayer.prefab.json" &&
            label.path == "PauseLayer/@Pause:Title") {
            pauseTitle = true;
            EXPECT_EQ(label.Name(), "@Pause:Title");
            EXPECT_EQ(label.text, "Paused");
        }
    }
    EXPECT_TRUE(pauseTitle);
}

}  // namespace
