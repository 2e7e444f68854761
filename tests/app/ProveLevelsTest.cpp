// The prover: the rows it reads from a sandbox run's dump, its table, and whole runs of
// `slingball prove-levels` on a shipped layout, on a name no map has and on a sealed layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProofTable.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunSlingball;

// Builds the smallest dump these tests need: the given game manager state and autoplay's shot
// count. The default of 4 is the number the cases below expect back in `row.shots`.
nlohmann::json Dump(nlohmann::json gameManager, int shots = 4) {
    return {{"gameManager", std::move(gameManager)}, {"autoplay", {{"shots", shots}}}};
}

TEST(ProofTableTest, ReadsWhetherAndWhyARunFinished) {
    const nlohmann::json finished = {
        {"mIsLevelFinish", true}, {"mCurrentLeftTime", 9.5}, {"currentLevelCollectCoin", 12}};
    struct Case {
        const char* what;
        nlohmann::json gm;
        bool finished;
        const char* fault;
    };
    // Several cases carry more than one clue, which fixes the order of precedence. A death counted
    // in mBigLevelDieTime spoils a run even when mIsLevelFinish is true. The countdown case also
    // has a death and 2 targets left, yet must be reported as "time ran out", so the time is
    // judged before both.
    const Case cases[] = {
        {"cleared", finished, true, ""},
        {"cleared after a death and a rebirth",
         {{"mIsLevelFinish", true}, {"mCurrentLeftTime", 9.5}, {"mBigLevelDieTime", 1}},
         false,
         "the ball died"},
        {"the countdown ran out",
         {{"mIsLevelFail", true},
          {"mBigLevelDieTime", 1},
          {"mCurrentLeftTime", -0.01},
          {"mLeftTargetNum", 2}},
         false,
         "time ran out"},
        {"thorns", {{"isThornKill", true}, {"mCurrentLeftTime", 7.0}}, false, "killed by thorns"},
        {"water", {{"isDropWater", true}, {"mCurrentLeftTime", 7.0}}, false, "drowned"},
        {"a turret", {{"isEnemyKill", true}, {"mCurrentLeftTime", 7.0}}, false, "shot by a turret"},
        {"the run stopped with targets up",
         {{"mCurrentLeftTime", 3.0}, {"mLeftTargetNum", 2}},
         false,
         "2 target(s) standing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProofRow row = ReadProof("L06_1", 2, Dump(c.gm));
        EXPECT_EQ(row.finished, c.finished);
        EXPECT_EQ(row.fault, c.fault);
        EXPECT_EQ(row.shots, 4);
    }
    // The finished run is read once more for the numbers that the loop does not compare; the other
    // cases carry no coin count.
    ProofRow row = ReadProof("L06_1", 2, Dump(finished));
    EXPECT_FLOAT_EQ(row.timeLeft, 9.5f);
    EXPECT_EQ(row.coins, 12);
}

TEST(ProofTableTest, ARunWithoutGameStateDidNotFinish) {
    // Three shapes of missing state: a null document, an object without the key, and a key that
    // holds a number instead of an object. Each must give a row with a fault and not an exception.
    for (const nlohmann::json& dump :
         {nlohmann::json(), nlohmann::json::object(), nlohmann::json{{"gameManager", 3}}}) {
        ProofRow row = ReadProof("L01_1", 1, dump);
        EXPECT_FALSE(row.finished);
        EXPECT_EQ(row.fault, "no game state in the run's dump");
    }
}

TEST(ProofTableTest, OneLinePerRowWithTheFaultOfUnfinishedOnes) {
    // The second row leaves out `finished` and `coins`, so the NO and the 0 in its line come from
    // the defaults of ProofRow.
    std::string table = FormatProofTable(
        {{.layout = "L06_1",
          .variant = 1,
          .finished = true,
          .timeLeft = 9.25f,
          .shots = 5,
          .coins = 104,
          .fault = ""},
         {.layout = "L06_2", .variant = 3, .timeLeft = 4, .shots = 9, .fault = "drowned"}});
    // The whole text is compared, so column widths, the two decimals of the time and the line ends
    // are all fixed here. The fault follows the coins without a heading of its own, and a finished
    // row ends at its coins with no trailing blanks.
    EXPECT_EQ(table,
              "layout           variant  finished  time left  shots  coins\n"
              "L06_1                  1  yes          9.25 s      5    104\n"
              "L06_2                  3  NO           4.00 s      9      0  drowned\n");
}

TEST(ProveLevelsTest, AShippedLayoutIsFinishedInEveryVariant) {
    auto run = RunSlingball({"prove-levels", "L01_1", "--jobs", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Each variant's row is searched for by itself, so the test does not depend on the order of
    // the rows. The blanks must match the table's padding between layout and variant, and change
    // with its column widths.
    for (const char* variant : {"1  yes", "2  yes", "3  yes"})
        EXPECT_NE(run.output.find(std::string("L01_1                  ") + variant),
                  std::string::npos)
            << run.output;
    EXPECT_NE(run.output.find("1 layout(s), 3 row(s), 3 finished, 0 not finished"),
              std::string::npos)
        << run.output;
}

TEST(ProveLevelsTest, ANameWithoutAMapIsAnError) {
    // L01_1 exists, so the unknown name alone must turn the run into an error. Status 2 keeps a
    // wrong request apart from status 1, which stands for a proof that failed.
    auto run = RunSlingball({"prove-levels", "L01_1", "L99_7"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("prove-levels: no layout 'L99_7'"), std::string::npos) << run.output;
}

// A copy of L01_1 whose ground is solid wall but for a pocket round the ball: its targets can
// never be reached, so every row fails and the status is 1.
TEST(ProveLevelsTest, ALayoutThePlayerCannotFinishFailsTheProof) {
    testing_support::TempDir dir;
    const fs::path folder = dir.Path() / "Entities/Prefabs/Level/finish";
    // The entire asset folder is copied because --assets replaces the root for everything the run
    // loads, and the extra map must not land among the shipped ones.
    fs::copy(SLINGBALL_ASSETS_DIR, dir.Path(), fs::copy_options::recursive);
    std::string map = ReadFile((folder / "L01_1.tmx").string());
    const std::string open = "<data encoding=\"csv\">\n", close = "</data>";
    // `from` is the first character after the opening tag and its newline, so the tag itself
    // survives the replacement. This needs a map whose layer data is CSV and written with exactly
    // this tag.
    const size_t from = map.find(open) + open.size();
    std::string cells;
    // Writes 30 rows of 20 cells, 600 in all. Rows 23 to 25 and columns 9 to 11 form the open
    // pocket of 9 cells with 0; the other 591 get tile 2.
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 20; ++c) {
            bool pocket = r >= 23 && r <= 25 && c >= 9 && c <= 11;
            // A comma follows each cell, also at the end of a row, except after the last one at
            // row 29, column 19, as the CSV data of a map has no trailing comma.
            cells += (pocket ? "0" : "2") + std::string(r == 29 && c == 19 ? "" : ",");
        }
        cells += "\n";
    }
    // The closing tag is searched for from `from` on, so just the first matching block is replaced
    // and the rest of the map, targets included, stays as in L01_1.
    map.replace(from, map.find(close, from) - from, cells);
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the program below reads it.
    std::ofstream(folder / "Sealed.tmx") << map;

    auto run = RunSlingball({"prove-levels", "Sealed", "--assets", dir.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Sealed                 1  NO"), std::string::npos) << run.output;
    // All three variants must be reported: a failed row does not cut the table short.
    EXPECT_NE(run.output.find("3 row(s), 0 finished, 3 not finished"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace slingball
