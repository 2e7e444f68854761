// validate-assets' layout checks on a small asset root: the objects every layout needs, targets
// in every variant, and the layouts the level tables name that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/LayoutCheck.h"
#include "config/ConfigManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace slingball::app_test {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

constexpr const char* kFolder = "Entities/Prefabs/Level/finish/";

// The shipped tiles, object templates and settings, the two level tables of the test and
// layouts made from a shipped one (ground, ball and targets in the groups "1", "2", "3").
class LayoutCheckTest : public testing_support::EngineFixture {
protected:
    std::filesystem::path AssetRoot() const override { return mRoot.Path(); }

    void SetUp() override {
        fs::path shipped = SLINGBALL_ASSETS_DIR;
        for (const char* part : {"Tiles", "Entities/Prefabs/object"}) {
            fs::create_directories(mRoot.Path() / part);
            fs::copy(shipped / part, mRoot.Path() / part, fs::copy_options::recursive);
        }
        fs::copy(shipped / "ProjectSettings.json", mRoot.Path() / "ProjectSettings.json");
        mLayout = ReadFile((shipped / kFolder / "L01_1.tmx").string());
        ConfigManager::ResetForTests();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ConfigManager::ResetForTests();
    }

    void WriteLayout(const std::string& name, const std::string& text) const {
        mRoot.Write(std::string(kFolder) + name + ".tmx", text);
    }
    std::string Edited(const std::string& pattern, const std::string& replacement) const {
        return std::regex_replace(mLayout, std::regex(pattern), replacement);
    }
    void WriteTables(const std::string& levels, const std::string& layouts) const {
        mRoot.Write("Tables/LevelTemplate.txt", levels);
        mRoot.Write("Tables/RealLevelTemplate.txt", layouts);
    }

    testing_support::TempDir mRoot;
    std::string mLayout;
};

TEST_F(LayoutCheckTest, EachLayoutFaultIsNamedWithItsFile) {
    WriteLayout("Good", mLayout);
    WriteLayout("NoGround", Edited("name=\"GroundMap\"", "name=\"Floor\""));
    WriteLayout("NoBall", Edited("name=\"ball\"", "name=\"start\""));
    // Groups "1" and "2" but no "3": the hard variant has only the targets outside the groups.
    WriteLayout("NoHard", Edited("<objectgroup id=\"5\" name=\"3\">[^]*?</objectgroup>", ""));
    // The same with one target outside the groups: every variant has it.
    WriteLayout("SharedTarget", Edited("<objectgroup id=\"5\" name=\"3\">",
                                       "<objectgroup id=\"5\" name=\"extra\">"));
    WriteTables("1:1%^%Good", "Good%^%1");

    LayoutReport report = CheckLayouts(mRoot.Path());
    EXPECT_EQ(report.layouts, 5u);
    const std::string dir = std::string(kFolder);
    std::vector<std::string> expected = {
        dir + "NoBall.tmx: no \"ball\" object",
        dir + "NoGround.tmx: no \"GroundMap\" object",
        dir +
            "NoHard.tmx: no active target in the Hard variant (group \"3\" and the objects "
            "outside the groups)",
    };
    EXPECT_EQ(report.problems, expected);
    EXPECT_TRUE(report.missing.empty());
}

TEST_F(LayoutCheckTest, LayoutsTheTablesNameButNoAssetHoldsAreListedOnce) {
    WriteLayout("L01_1", mLayout);
    WriteTables("1:1%^%L01_1%-%1:2%^%L01_2%-%1:3%^%L01_chestlevel%-%2:1%^%L01_2",
                "L01_1%^%1%-%L01_2%^%2%-%L09_1%^%1");
    LayoutReport report = CheckLayouts(mRoot.Path());
    std::vector<std::string> expected = {
        "missing layout L01_2 (named by LevelTemplate 1:2, LevelTemplate 2:1, RealLevelTemplate)",
        "missing layout L01_chestlevel (named by LevelTemplate 1:3)",
        "missing layout L09_1 (named by RealLevelTemplate)",
    };
    EXPECT_EQ(report.missing, expected);
    EXPECT_TRUE(report.problems.empty());
}

// The whole command on the shipped assets: layouts still to be authored are warnings.
TEST(ValidateAssetsLayoutsTest, MissingLayoutsWarnAndABrokenLayoutFails) {
    testing_support::TempDir dir;
    fs::copy(SLINGBALL_ASSETS_DIR, dir.Path(), fs::copy_options::recursive);
    fs::remove(dir.Path() / kFolder / "L06_1.tmx");
    testing_support::RunResult run =
        testing_support::RunSlingball({"validate-assets", "--assets", dir.Path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    std::vector<std::string> missing;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("missing layout", 0) == 0) missing.push_back(line);
    ASSERT_FALSE(missing.empty()) << run.output;
    EXPECT_EQ(missing.front(),
              "missing layout L06_1 (named by LevelTemplate 6:1, RealLevelTemplate)");

    fs::path layout = dir.Path() / kFolder / "L01_1.tmx";
    std::string text = ReadFile(layout.string());
    std::ofstream(layout, std::ios::trunc)
        << std::regex_replace(text, std::regex("name=\"ball\""), "name=\"start\"");
    run = testing_support::RunSlingball({"validate-assets", "--assets", dir.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Entities/Prefabs/Level/finish/L01_1.tmx: no \"ball\" object"),
              std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace slingball::app_test
