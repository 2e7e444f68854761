#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/ScratchDir.h"

namespace engine {
namespace {

using test::ScratchDir;
using test::WriteBytes;

// Another program's connection that holds the file's write lock while it lives.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &mDb), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(mDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLockHolder() {
        sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(mDb);
    }

private:
    sqlite3* mDb = nullptr;
};

// Runs `body` in a child process, which SIGKILLs itself where the body says; returns once the
// child is dead.
void RunAndKill(const std::function<void()>& body) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        _exit(0);  // a body that forgot to die fails the WIFSIGNALED check
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(PrefsStoreWrites, ALockedDatabaseQueuesWritesAndSavesThemOnceFree) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("coins", 10);
    store.SetString("gone", "x");
    ASSERT_TRUE(store.Flush());

    LogCapture capture;
    {
        WriteLockHolder other(file);
        store.SetInt("coins", 11);
        store.DeleteKey("gone");
        store.SetFloat("volume", 0.5f);
        // Taken, not dropped, and every read already answers with the newest values.
        EXPECT_FALSE(store.Flush(std::chrono::milliseconds(50)));
        EXPECT_EQ(store.PendingWrites(), 3u);
        EXPECT_EQ(store.GetInt("coins"), 11);
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.ToJson().dump(), R"({"coins":11,"volume":0.5})");
    }
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_TRUE(capture.Contains("in use by another program"))
        << testing::PrintToString(capture.Lines());

    PrefsStore other;
    ASSERT_TRUE(other.Open(file));
    EXPECT_EQ(other.ToJson().dump(), R"({"coins":11,"volume":0.5})");
}

// Values stored before this run, read and written back while the disk fails under the open
// store (another program holds the file, or the disk is full): every read answers the stored
// value, so an AddCoin-style read-add-write keeps the player's coins, and the sums reach the disk
// once the fault is gone.
TEST(PrefsStoreWrites, ReadsDuringAFaultMidRunAnswerTheStoredValues) {
    using Fault = test::FaultyVfs::Fault;
    const struct {
        const char* name;
        Fault fault;
    } cases[] = {
        {"locked by another program", Fault::Locked},
        {"full disk", Fault::DiskFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        {
            PrefsStore earlier;
            ASSERT_TRUE(earlier.Open(file));
            earlier.SetInt("STR_COIN", 100);
            earlier.SetFloat("volume", 0.5f);
            earlier.SetString("skin", "ball_03");
            earlier.SetInt("untouched", 7);
        }
        LogCapture capture;
        test::FaultyVfs faulty(Fault::None);
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        faulty.Set(c.fault);
        for (int i = 0; i < 3; ++i) store.SetInt("STR_COIN", store.GetInt("STR_COIN") + 5);
        store.SetFloat("volume", store.GetFloat("volume") + 0.25f);
        store.SetString("skin", store.GetString("skin") + "_gold");
        EXPECT_EQ(store.GetInt("STR_COIN"), 115);
        EXPECT_EQ(store.GetInt("untouched", -1), 7);
        EXPECT_TRUE(store.HasKey("untouched"));
        EXPECT_EQ(store.ToJson().dump(),
                  R"({"STR_COIN":115,"skin":"ball_03_gold","untouched":7,"volume":0.75})");
        EXPECT_FALSE(store.Flush(std::chrono::milliseconds(50)));  // the fault holds the commits
        EXPECT_TRUE(capture.Contains("cannot save now")) << testing::PrintToString(capture.Lines());

        faulty.Set(Fault::None);
        ASSERT_TRUE(store.Flush());
        store.Close();
        PrefsStore reopened;
        ASSERT_TRUE(reopened.Open(file));
        EXPECT_EQ(reopened.ToJson().dump(),
                  R"({"STR_COIN":115,"skin":"ball_03_gold","untouched":7,"volume":0.75})");
    }
}

TEST(PrefsStoreWrites, CloseSavesWhatALockHeldBack) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    {
        WriteLockHolder other(file);
        store.SetInt("coins", 3);
    }
    store.Close();
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("coins"), 3);
}

TEST(PrefsStoreWrites, DeleteAllWaitingInTheQueueHidesEveryOlderKey) {
    ScratchDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.Open(dir / "prefs.db"));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Flush());
    {
        WriteLockHolder other(dir / "prefs.db");
        store.DeleteAll();
        store.SetInt("c", 3);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
        EXPECT_EQ(store.ToJson().dump(), R"({"c":3})");
    }
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.ToJson().dump(), R"({"c":3})");
}

// A batch is one transaction: killed before it ends, none of it is on disk; ended and flushed,
// all of it is.
TEST(PrefsStoreWrites, ABatchIsSavedWholeOrNotAtAll) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    RunAndKill([&] {
        PrefsStore store;
        store.Open(file);
        store.SetInt("before", 1);
        store.Flush();
        PrefsBatch batch(store);
        store.SetInt("IsInitSkill", 1);
        for (int i = 0; i < 6; ++i) store.SetInt("skill" + std::to_string(i), 1);
        if (store.GetInt("skill5") != 1) _exit(3);    // the batch's own writes read back
        store.Flush(std::chrono::milliseconds(200));  // nothing of an open batch is written
        kill(getpid(), SIGKILL);
    });
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.ToJson().dump(), R"({"before":1})");
    }

    RunAndKill([&] {
        PrefsStore store;
        store.Open(file);
        {
            PrefsBatch outer(store);
            store.SetInt("IsInitSkill", 1);
            PrefsBatch inner(store);  // nested: still the one group
            for (int i = 0; i < 6; ++i) store.SetInt("skill" + std::to_string(i), 1);
        }
        store.Flush();
        kill(getpid(), SIGKILL);
    });
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.All().size(), 8u);
    EXPECT_EQ(store.GetInt("IsInitSkill"), 1);
    EXPECT_EQ(store.GetInt("skill5"), 1);
}

TEST(PrefsStoreWrites, AnImportedFileIsOnDiskAfterClose) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    WriteBytes(dir / "seed.json", R"({"coins": 12, "volume": 0.25, "skin": "ball_03"})");
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.ImportFile(dir / "seed.json"), 3);
    }
    PrefsStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.ToJson().dump(), R"({"coins":12,"skin":"ball_03","volume":0.25})");
}

}  // namespace
}  // namespace engine
