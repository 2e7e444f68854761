// validate-assets on a copy of the shipped assets with one fault each: the line that names it,
// and exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunSlingball;

// Changes the first occurrence only, which is enough to plant one fault. A text that is not found
// fails the test, so a shipped file that has changed its wording cannot pass for a broken one.
void ReplaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file.string());
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    // The stream is a temporary that closes at the end of this statement, so the new text is on
    // disk before the program is started.
    std::ofstream(file, std::ios::trunc) << text;
}

// One fault: the label shown when the case fails, the edit that plants it in a copy of the assets,
// and a piece of text the program must print for it.
struct BrokenAssets {
    const char* what;
    std::function<void(const fs::path& root)> breakIt;
    const char* line;
};

TEST(ValidateAssetsTest, EachBrokenAssetIsNamed) {
    const BrokenAssets cases[] = {
        {"a sound file is missing",
         [](const fs::path& root) { fs::remove(root / "Sounds/coin.wav"); },
         "Tables/SoundTemplate.txt: Coin: no sound file \"Sounds/coin.wav\""},
        {"the box's open clip lost an event the box waits for",
         [](const fs::path& root) {
             // The clip's file name is not spelled out, so each file below the folder is searched.
             // The quotes belong to the searched text, which keeps longer names containing the
             // same letters from matching.
             for (const auto& entry :
                  fs::recursive_directory_iterator(root / "Entities/Animations"))
                 if (entry.is_regular_file() &&
                     ReadFile(entry.path().string()).find("\"StartShowCoinAni\"") !=
                         std::string::npos)
                     ReplaceIn(entry.path(), "\"StartShowCoinAni\"", "\"StartShowCoins\"");
         },
         "state \"box@Open\" raises no \"StartShowCoinAni\""},
        {"a prefab the code loads by its name is not shipped",
         [](const fs::path& root) { fs::remove(root / "UI/Prefabs/SuccessText.prefab.json"); },
         "no asset \"UI/Prefabs/SuccessText\" (loaded by Target)"},
        {"a skill icon the code loads by its name is not shipped",
         [](const fs::path& root) { fs::remove(root / "UI/Textures/Tool/icon/icon_time.png"); },
         "no asset \"UI/Textures/Tool/icon/icon_time\" (loaded by SkillBox)"},
        {"a level names an object whose prefab is not shipped",
         [](const fs::path& root) {
             // The object's type becomes the last part of the prefab path in the expected message,
             // so "GoldenCoin" is reported together with the path that was tried.
             ReplaceIn(root / "Entities/Prefabs/Level/finish/ObjectTest.tmx", "type=\"Coin\"",
                       "type=\"GoldenCoin\"");
         },
         "unknown class \"GoldenCoin\": there is no prefab \"Entities/Prefabs/object/GoldenCoin\""},
        {"a prefab component's type is a number",
         [](const fs::path& root) {
             // The file stays valid JSON. The complaint must therefore come from the check of the
             // component's type and not from the parser.
             ReplaceIn(root / "Entities/Prefabs/object/ballReal.prefab.json",
                       "\"type\": \"BallControl\"", "\"type\": 7");
         },
         "ballReal.prefab.json: node 'ballReal': a component needs a 'type' naming its class"},
        {"a screen's label names a key the Chinese string table lacks",
         [](const fs::path& root) {
             ReplaceIn(root / "UI/Prefabs/PauseLayer/PauseLayer.prefab.json", "\"@Pause:Exit\"",
                       "\"@Pause:Leave\"");
             // The prefab and this table are renamed together, so the new key exists here and the
             // Chinese table is the one reported as lacking it. The separator in the searched text
             // ties the match to the end of the key.
             ReplaceIn(root / "Tables/StringTemplate.txt", "@Pause:Exit%^%", "@Pause:Leave%^%");
         },
         "Tables/StringTemplate_Chinese.txt: @Pause:Leave: missing; asked for by "
         "UI/Prefabs/PauseLayer/PauseLayer.prefab.json"},
        {"a scene's camera stands at 1e400",
         [](const fs::path& root) {
             // The largest double is about 1.8e308, so the JSON parser refuses 1e400 as out of
             // range although it is well-formed as text.
             ReplaceIn(root / "Scenes/GameScene.scene.json", "\"position\": [0, 0, -10]",
                       "\"position\": [0, 1e400, -10]");
         },
         "GameScene.scene.json: is not valid JSON: [json.exception.out_of_range.406] number "
         "overflow parsing '1e400'"},
    };
    for (const BrokenAssets& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and a full copy for each case keep the faults apart: no case sees the
        // damage of the one before, and the shipped assets are never edited.
        testing_support::TempDir dir;
        fs::copy(SLINGBALL_ASSETS_DIR, dir.Path(), fs::copy_options::recursive);
        c.breakIt(dir.Path());
        testing_support::RunResult run =
            RunSlingball({"validate-assets", "--assets", dir.Path().string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // The exit code says only that something failed. The text shows that the planted fault is
        // the one that was found.
        EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
    }
}

}  // namespace
