// The validator commands, run as the program: a faulty level gives its line and exit code 1,
// the shipped assets (levels included) pass.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/level/LevelTestSupport.h"
#include "tests/support/RunBinary.h"

using testing_support::RunSlingball;

namespace {

// Builds a path under the source directory, normalised and with forward slashes. The tests pass it
// to the program and search the output for the same text, so both have to be spelled alike.
std::string Source(const std::string& relative) {
    return (std::filesystem::path(SLINGBALL_SOURCE_DIR) / relative)
        .lexically_normal()
        .generic_string();
}

TEST(LevelValidateCommand, AFaultyLevelGivesItsLineAndFails) {
    // This map lies in the test data, so the command is told to look up prefabs in the shipped
    // assets.
    std::string map = Source("tests/engine/level/data/faulty/UnknownClass.tmx");
    testing_support::RunResult run =
        RunSlingball({"validate-level", map, "--assets", SLINGBALL_ASSETS_DIR});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(
        run.output.find(
            map + ": object 2: unknown class \"NoSuchThing\": there is no prefab "
                  "\"Entities/Prefabs/object/NoSuchThing\" (its properties are not applied)\n"),
        std::string::npos)
        << run.output;
    // The leading ": " matters: without it a count of 11 or 21 would match as well.
    EXPECT_NE(run.output.find(": 1 problem(s)"), std::string::npos) << run.output;
}

TEST(LevelValidateCommand, TheShippedLevelIsSound) {
    std::string map = Source("assets/Entities/Prefabs/Level/finish/Test/Sandbox.tmx");
    testing_support::RunResult run = RunSlingball({"validate-level", map});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(": 0 problem(s)"), std::string::npos) << run.output;
}

// A missing file gives exit code 1 just as a faulty level does, so only the message tells the two
// apart.
TEST(LevelValidateCommand, AMissingMapFails) {
    testing_support::RunResult run = RunSlingball({"validate-level", "no/such/level.tmx"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no/such/level.tmx: the map file does not exist\n"),
              std::string::npos)
        << run.output;
}

TEST(LevelValidateCommand, TheShippedAssetsPassWithTheirLevels) {
    testing_support::RunResult run =
        RunSlingball({"validate-assets", "--assets", SLINGBALL_ASSETS_DIR});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The summary has to mention levels; otherwise the command could pass without having looked at
    // them.
    EXPECT_NE(run.output.find(" levels, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": 0 problem(s)"), std::string::npos) << run.output;
}

// A copy of the shipped level with a fault, under an asset root of its own: validate-assets
// names it and fails.
TEST(LevelValidateCommand, ValidateAssetsNamesAFaultyLevel) {
    testing_support::TempDir dir;
    // Working on a full copy leaves the shipped assets untouched, and every prefab the level uses
    // is still found under the new root.
    std::filesystem::copy(SLINGBALL_ASSETS_DIR, dir.Path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::path level = dir.Path() / "Entities/Prefabs/Level/finish/Test/Broken.tmx";
    std::string text =
        testing_support::ReadFile(Source("assets/Entities/Prefabs/Level/finish/Test/Sandbox.tmx"));
    // The fault is made by giving object 2 a class with no prefab. The assertion comes first
    // because replace() throws when handed npos, so a renamed or renumbered "spot" in Sandbox.tmx
    // stops here with a plain failure.
    std::string from = R"(<object id="2" name="spot")";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), R"(<object id="2" name="spot" type="NoSuchThing")");
    dir.Write("Entities/Prefabs/Level/finish/Test/Broken.tmx", text);
    testing_support::RunResult run =
        RunSlingball({"validate-assets", "--assets", dir.Path().string()});
    // Sandbox.tmx stays beside the broken copy unchanged, so the line has to name Broken.tmx by
    // its path.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(level.generic_string() + ": object 2: unknown class \"NoSuchThing\""),
              std::string::npos)
        << run.output;
}

}  // namespace
