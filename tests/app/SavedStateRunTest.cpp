// The game's start on its saved state, run as the player runs it: a save of a newer version stops
// the program with a message and stays as it was; a --prefs import is on disk when the run ends.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/ScratchDir.h"
#include "tests/support/RunBinary.h"

namespace {

using engine::test::ReadBytes;
using engine::test::ScratchDir;
using engine::test::WriteBytes;
using testing_support::RunSlingball;

TEST(SavedStateRun, ASaveOfANewerVersionStopsTheGameAndIsKept) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value);"
                           "INSERT INTO prefs VALUES ('STR_COIN', 0, 500); PRAGMA user_version=2;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string original = ReadBytes(file);

    auto run = RunSlingball({"--headless", "--frames", "5", "--data-dir", dir.Path().string()});
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(file.string() + ": written by a newer version of the game"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-1"));
}

TEST(SavedStateRun, PrefsImportedOnTheCommandLineAreOnDiskAfterTheRun) {
    ScratchDir dir;
    WriteBytes(dir / "seed.json", R"({"STR_COIN": 4321, "imported": "yes"})");
    auto run = RunSlingball({"--headless", "--frames", "5", "--data-dir", (dir / "data").string(),
                             "--prefs", (dir / "seed.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(dir / "data" / "prefs.db"));
    EXPECT_EQ(store.GetInt("STR_COIN"), 4321);
    EXPECT_EQ(store.GetString("imported"), "yes");
}

}  // namespace
