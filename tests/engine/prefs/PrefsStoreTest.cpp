/*
 * Tests PrefsStore from typed reads in memory up to recovery of files on disk. File tests work in
 * a scratch folder, write through one store, let it flush or close, and then look at the result
 * through a second store, a plain SQLite connection or the raw bytes. The later tests separate the
 * outcomes of Open: a damaged file is moved aside and replaced, a foreign or newer save is
 * refused, and an unreachable or locked one is left as it is. A LogCapture has to exist before the
 * call whose messages it checks.
 */
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/ScopedEnv.h"

#include <climits>
#include <csignal>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/ScratchDir.h"

namespace engine {
namespace {

using test::ReadBytes;
using test::ScratchDir;
using test::WriteBytes;

// Runs one query on a separate connection to the file, to check what is really on disk.
std::string Query(const std::filesystem::path& file, const std::string& sql) {
    // The result starts as an error mark, so a failed open, a failed prepare and a query without a
    // row all end in a mismatch at the caller. Opening read-only keeps a check from creating a
    // missing file.
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The statement must be finalized before the connection closes, or SQLite refuses the
        // close. Both calls accept the null or half-opened handles that a failure leaves.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Opens for writing and creates the file if it is missing, which lets cases build foreign
// databases from nothing. A failed ASSERT leaves this helper only; the calling test carries on.
void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
    // SQLite allocates the message, so SQLite must free it; on success it is null and the call
    // does nothing.
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST(PrefsStore, MissingKeysGiveTheDefaults) {
    PrefsStore store;
    ASSERT_TRUE(store.OpenMemory());
    EXPECT_EQ(store.GetInt("none"), 0);
    EXPECT_EQ(store.GetFloat("none"), 0.f);
    EXPECT_EQ(store.GetString("none"), "");
    EXPECT_EQ(store.GetInt("none", 42), 42);
    EXPECT_EQ(store.GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("none", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("none"));
}

// Each case writes one key, then reads it as every kind with non-zero defaults (-1, -1.5, "dflt").
struct KindCase {
    const char* name;
    std::function<void(PrefsStore&)> write;
    // Holds -1 where the int read must fall back to its default, as after writing a float or a
    // string.
    int asInt;
    float asFloat;
    std::string asString;
};

// The rule behind the table: an int can also be read as a float, while a float or a string is
// readable as its own kind alone. SetInt of 7 gives 7, 7.0 and "dflt"; SetFloat of 3 gives -1 for
// the int although the number is whole.
TEST(PrefsStore, ReadsFollowTheKindLastWritten) {
    const KindCase cases[] = {
        {"int", [](PrefsStore& s) { s.SetInt("k", 7); }, 7, 7.f, "dflt"},
        {"negative int", [](PrefsStore& s) { s.SetInt("k", -3); }, -3, -3.f, "dflt"},
        {"int max", [](PrefsStore& s) { s.SetInt("k", INT_MAX); }, INT_MAX,
         static_cast<float>(INT_MAX), "dflt"},
        {"int min", [](PrefsStore& s) { s.SetInt("k", INT_MIN); }, INT_MIN,
         static_cast<float>(INT_MIN), "dflt"},
        {"float", [](PrefsStore& s) { s.SetFloat("k", 2.5f); }, -1, 2.5f, "dflt"},
        {"float exact", [](PrefsStore& s) { s.SetFloat("k", 0.1f); }, -1, 0.1f, "dflt"},
        {"whole float", [](PrefsStore& s) { s.SetFloat("k", 3.f); }, -1, 3.f, "dflt"},
        {"string", [](PrefsStore& s) { s.SetString("k", "x"); }, -1, -1.5f, "x"},
        {"numeric string", [](PrefsStore& s) { s.SetString("k", "12"); }, -1, -1.5f, "12"},
        {"empty string", [](PrefsStore& s) { s.SetString("k", ""); }, -1, -1.5f, ""},
        {"string with NUL and UTF-8",
         [](PrefsStore& s) { s.SetString("k", std::string("a\0b ü 金", 10)); }, -1, -1.5f,
         std::string("a\0b ü 金", 10)},
        {"int then string",
         [](PrefsStore& s) {
             // The second write replaces the kind along with the value: GetInt then gives the
             // default -1, not the earlier 5.
             s.SetInt("k", 5);
             s.SetString("k", "now text");
         },
         -1, -1.5f, "now text"},
        {"string then float",
         [](PrefsStore& s) {
             s.SetString("k", "t");
             s.SetFloat("k", -0.25f);
         },
         -1, -0.25f, "dflt"},
        {"float then int",
         [](PrefsStore& s) {
             // If the float kind stayed behind, GetInt would give -1 here; 9 shows that the kind
             // changed too.
             s.SetFloat("k", 9.5f);
             s.SetInt("k", 9);
         },
         9, 9.f, "dflt"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, since they share the key "k" and a leftover could hide a
        // write that failed.
        PrefsStore store;
        ASSERT_TRUE(store.OpenMemory());
        c.write(store);
        EXPECT_TRUE(store.HasKey("k"));
        // The unusual defaults tell a missing value from a stored one: the empty string case must
        // give "" and not "dflt".
        EXPECT_EQ(store.GetInt("k", -1), c.asInt);
        EXPECT_EQ(store.GetFloat("k", -1.5f), c.asFloat);
        EXPECT_EQ(store.GetString("k", "dflt"), c.asString);
    }
}

TEST(PrefsStore, DeleteKeyAndDeleteAll) {
    PrefsStore store;
    ASSERT_TRUE(store.OpenMemory());
    store.SetInt("a", 1);
    store.SetFloat("b", 2.f);
    store.SetString("c", "3");

    store.DeleteKey("b");
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetFloat("b", -1.f), -1.f);
    store.DeleteKey("never there");  // harmless
    // Two of three keys are left: the real deletion took one, and deleting an unknown key took
    // none.
    EXPECT_EQ(store.All().size(), 2u);

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_TRUE(store.All().empty());
    store.SetInt("a", 4);  // still usable afterwards
    EXPECT_EQ(store.GetInt("a"), 4);
}

TEST(PrefsStore, KeysAreDataNotSql) {
    // The last key needs its explicit length of 10, because a plain literal would end at the NUL
    // and become "nul". The empty key is an ordinary key as well.
    const std::vector<std::string> keys = {
        "plain",
        "it's",
        "\"double\"",
        "x'); DROP TABLE prefs; --",
        "a' OR '1'='1",
        "%",
        "_",
        "semi;colon",
        "back\\slash",
        "spaces in key",
        "ключ金",
        "",
        std::string("nul\0inside", 10),
    };
    PrefsStore store;
    ASSERT_TRUE(store.OpenMemory());
    // Each key gets its own number, 100 plus its index, so two keys treated as one would show as a
    // wrong value: the fourth key must still read 103 after all the others are written.
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);

    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(keys[i]));
        EXPECT_TRUE(store.HasKey(keys[i]));
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100);
    }
    // No pattern matching: "%" and "_" name only themselves.
    EXPECT_FALSE(store.HasKey("p%"));
    EXPECT_FALSE(store.HasKey("plai_"));
    EXPECT_EQ(store.All().size(), keys.size());

    // Pasted into SQL text, this key would make the condition true for all rows and empty the
    // table. The count must fall by exactly one.
    store.DeleteKey("a' OR '1'='1");
    EXPECT_EQ(store.All().size(), keys.size() - 1);
    EXPECT_TRUE(store.HasKey("plain"));
}

TEST(PrefsStore, AllListsKeysInOrderWithTheirKinds) {
    PrefsStore store;
    ASSERT_TRUE(store.OpenMemory());
    store.SetString("b", "text");
    store.SetInt("a", 3);
    store.SetFloat("c", 0.5f);
    store.SetInt("B", 1);  // upper case sorts first (byte order)

    std::vector<PrefEntry> all = store.All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "B");
    EXPECT_EQ(all[1].key, "a");
    EXPECT_EQ(all[2].key, "b");
    EXPECT_EQ(all[3].key, "c");
    EXPECT_EQ(std::get<int>(all[1].value), 3);
    EXPECT_EQ(std::get<std::string>(all[2].value), "text");
    EXPECT_EQ(std::get<float>(all[3].value), 0.5f);

    // The JSON library sorts object keys by bytes as well, so this order agrees with All. Ints
    // appear without a decimal point, which is how an import can tell them from floats.
    EXPECT_EQ(store.ToJson().dump(), R"({"B":1,"a":3,"b":"text","c":0.5})");
}

TEST(PrefsStore, JsonRoundTripKeepsKindsAndExactFloats) {
    PrefsStore first;
    ASSERT_TRUE(first.OpenMemory());
    first.SetInt("coins", 120);
    first.SetFloat("volume", 0.1f);
    first.SetFloat("ratio", 3.f);
    first.SetString("skin", "ball_01");
    nlohmann::json dumped = first.ToJson();
    // Two details carry the round trip. The whole float is written as 3.0, so it comes back as a
    // float, and 0.1f is written as 0.1 rather than the longer digits of its double value, yet
    // still reads back as the same float.
    EXPECT_EQ(dumped.dump(), R"({"coins":120,"ratio":3.0,"skin":"ball_01","volume":0.1})");

    PrefsStore second;
    ASSERT_TRUE(second.OpenMemory());
    // The return value counts the keys stored, here all four.
    EXPECT_EQ(second.ImportJson(dumped), 4);
    EXPECT_EQ(second.GetInt("coins", -1), 120);
    EXPECT_EQ(second.GetFloat("volume"), 0.1f);
    EXPECT_EQ(second.GetInt("ratio", -1), -1);  // a float stays a float
    EXPECT_EQ(second.GetFloat("ratio"), 3.f);
    EXPECT_EQ(second.GetString("skin"), "ball_01");
}

TEST(PrefsStore, ImportReportsAndSkipsWhatItCannotStore) {
    PrefsStore store;
    ASSERT_TRUE(store.OpenMemory());
    LogCapture capture;
    // Six of the eight values do not fit a kind: a bool, a list, a null, 4294967296 above INT_MAX,
    // -3000000000 below INT_MIN, and 1e300, far beyond the largest float of about 3.4e38.
    nlohmann::json input = nlohmann::json::parse(
        R"({"ok":1,"flag":true,"list":[1],"none":null,"huge":4294967296,"tiny":-3000000000,"far":1e300,"name":"n"})");
    EXPECT_EQ(store.ImportJson(input, "seed.json"), 2);
    EXPECT_EQ(store.GetInt("ok"), 1);
    EXPECT_EQ(store.GetString("name"), "n");
    for (const char* key : {"flag", "list", "none", "huge", "tiny", "far"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.HasKey(key));
        // Exactly one message per skipped key, led by the source name given to ImportJson, so a
        // reader can find the entry in the right file.
        EXPECT_EQ(capture.Count(std::string("seed.json: key \"") + key + "\""), 1);
    }

    capture.Clear();
    // A document that is not an object gives -1, which stays distinct from 0, an object from which
    // no key was stored.
    EXPECT_EQ(store.ImportJson(nlohmann::json::array({1, 2}), "seed.json"), -1);
    EXPECT_TRUE(capture.Contains("seed.json: expected a JSON object"));
}

TEST(PrefsStore, ImportFileReportsMissingAndMalformedFiles) {
    ScratchDir dir;
    PrefsStore store;
    ASSERT_TRUE(store.OpenMemory());
    LogCapture capture;

    EXPECT_EQ(store.ImportFile(dir / "absent.json"), -1);
    EXPECT_TRUE(capture.Contains((dir / "absent.json").string() + ": cannot be read"));

    // The text breaks off after a complete pair. The import is all or nothing at the parsing
    // stage, so "coins" must not appear even though its value can be read.
    WriteBytes(dir / "bad.json", "{\"coins\": 12,");
    EXPECT_EQ(store.ImportFile(dir / "bad.json"), -1);
    EXPECT_TRUE(capture.Contains((dir / "bad.json").string() +
                                 ": is not valid JSON: [json.exception.parse_error"));
    EXPECT_FALSE(store.HasKey("coins"));

    WriteBytes(dir / "list.json", "[1, 2]");
    EXPECT_EQ(store.ImportFile(dir / "list.json"), -1);
    EXPECT_TRUE(capture.Contains((dir / "list.json").string() + ": expected a JSON object"));

    WriteBytes(dir / "good.json", R"({"coins": 12, "name": "x"})");
    EXPECT_EQ(store.ImportFile(dir / "good.json"), 2);
    EXPECT_EQ(store.GetInt("coins"), 12);
}

TEST(PrefsStore, FileStoreSurvivesCloseAndReopen) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "deep/er/prefs.db";
    {
        // The inner block closes the store before the file is examined, so the checks below see
        // what was left on disk and not the state of an open connection.
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));  // creates the folders
        store.SetInt("coins", 250);
        store.SetFloat("music", 0.75f);
        store.SetString("skin", "it's mine");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    EXPECT_EQ(Query(file, "PRAGMA user_version"), std::to_string(PrefsStore::kSchemaVersion));
    // WAL mode is recorded in the database file itself, which is why a separate connection can see
    // it after the store is gone.
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal");

    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("coins"), 250);
    EXPECT_EQ(store.GetFloat("music"), 0.75f);
    EXPECT_EQ(store.GetString("skin"), "it's mine");
    EXPECT_FALSE(store.HasKey("gone"));
}

// The first start builds the file beside its name and renames it into place: a leftover of a
// start cut off mid-build is replaced, and only the store (with its WAL) is left.
TEST(PrefsStore, AFirstStartLeavesOnlyTheFinishedStore) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    // Neither leftover is a valid file, so a start that tried to continue from them would fail;
    // Open has to succeed in spite of both.
    WriteBytes(dir / "prefs.db.new", "half a database from a start that was killed");
    WriteBytes(dir / "prefs.db.new-journal", "its journal");
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("coins", 7);
    ASSERT_TRUE(store.Flush());
    // The store is still open here, so its WAL and shared-memory files may be present and are
    // accepted; any other name is a leftover of the build.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "prefs.db" || name == "prefs.db-wal" || name == "prefs.db-shm") << name;
    }
    EXPECT_EQ(Query(file, "PRAGMA quick_check"), "ok");
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'coins'"), "7");
}

// Reads answer from what the file held at Open and the store's own writes since; what another
// connection commits later is seen by the next Open.
TEST(PrefsStore, ReadsAnswerFromTheKeysLoadedAtOpenAndTheStoresOwnWrites) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    // Two stores on one file in one process stand in for two programs that use the same save.
    PrefsStore writer, reader;
    ASSERT_TRUE(writer.Open(file));
    writer.SetInt("coins", 5);
    writer.SetString("gone", "x");
    ASSERT_TRUE(writer.Flush());
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.ToJson().dump(), R"({"coins":5,"gone":"x"})");

    writer.SetInt("coins", 6);
    writer.DeleteKey("gone");
    ASSERT_TRUE(writer.Flush());
    reader.SetInt("own", 1);
    // The reader keeps 5 and "gone" although the file has moved on, and adds its own key. Its
    // write touches that one key and does not put its old view back into the file.
    EXPECT_EQ(reader.ToJson().dump(), R"({"coins":5,"gone":"x","own":1})");

    // Opening again loads the file afresh: the writer's 6 and its deletion show up, and "own" is
    // still there because the reader had written it.
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.ToJson().dump(), R"({"coins":6,"own":1})");
}

// The child writes and dies by SIGKILL the moment Flush returns: nothing is left for the exit.
TEST(PrefsStore, WritesSurviveAProcessKilledRightAfterTheFlush) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    // The fork comes before any store is opened, since a SQLite connection must not be carried
    // across a fork. Parent and child each open their own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store;
        store.Open(file);
        for (int i = 0; i < 20; ++i) store.SetInt("level" + std::to_string(i), i * 10);
        store.SetFloat("volume", 0.3f);
        store.SetString("last", "written");
        // A failed flush ends the child by a normal exit, which the parent's WIFSIGNALED check
        // turns into a test failure. _exit skips the exit handlers inherited from the test
        // program.
        if (!store.Flush()) _exit(1);
        // SIGKILL cannot be caught, so no destructor runs and the store is not closed. Whatever
        // the parent finds was put there by Flush.
        kill(getpid(), SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(store.GetInt("level" + std::to_string(i), -1), i * 10) << i;
    EXPECT_EQ(store.GetFloat("volume"), 0.3f);
    EXPECT_EQ(store.GetString("last"), "written");
}

// The parent kills the child at an arbitrary moment of a write loop: every write the child saw
// flushed (and reported through the pipe) is there afterwards, and the file checks clean.
TEST(PrefsStore, EveryReturnedWriteSurvivesAKillMidLoop) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each side keeps just the end it uses: the child writes indexes, the parent reads them.
        close(pipeEnds[0]);
        PrefsStore store;
        store.Open(file);
        for (int i = 0;; ++i) {
            store.SetInt("k" + std::to_string(i), i);
            store.SetInt("counter", i);
            // The order carries the test: an index goes into the pipe after Flush has returned
            // true for it, so a number the parent reads stands for a finished write.
            if (!store.Flush()) _exit(1);
            if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent must drop its copy of the write end. Otherwise the pipe would have no end of file
    // after the child's death, and the second read loop would wait forever.
    close(pipeEnds[1]);
    int last = -1, value = 0;
    while (last < 150 && read(pipeEnds[0], &value, sizeof value) == sizeof value) last = value;
    // The loop before this waits until index 150 has arrived, so there is enough to check. The
    // loop after it drains the indexes sent before the child died, so last is the final one
    // reported.
    kill(child, SIGKILL);
    while (read(pipeEnds[0], &value, sizeof value) == sizeof value) last = value;
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Fails if the child stopped early, for example on a failed flush, as too few indexes would
    // then have arrived.
    ASSERT_GE(last, 150);

    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), "ok");
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    // The counter may be ahead of last: the child can be killed between a flush and its report, so
    // with last at 150 the file may already hold 151.
    EXPECT_GE(store.GetInt("counter", -1), last);
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i) << i;
}

// Each case leaves a damaged or foreign file where the store expects its own.
struct DamageCase {
    const char* name;
    // Receives the path of a file that does not exist yet and has to create it in the state under
    // test.
    std::function<void(const std::filesystem::path&)> damage;
    const char* fault;  // a fragment of the reported fault
};

// Each value is 200 copies of one letter, cycling through the alphabet, so keys 0 and 26 both hold
// a's. The store closes on return, and callers may then read or change the file's bytes.
void FillStore(const std::filesystem::path& file, int keys) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < keys; ++i)
        store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

TEST(PrefsStore, DamagedStoreIsReportedMovedAsideAndReplaced) {
    const DamageCase cases[] = {
        {"garbage bytes",
         [](const std::filesystem::path& f) {
             WriteBytes(
                 f, std::string("\x13\x37 this is not a database", 25) + std::string(5000, '\xAB'));
         },
         "file is not a database"},
        {"damaged page",
         [](const std::filesystem::path& f) {
             FillStore(f, 200);  // several pages; closing folds the journal into the file
             std::string bytes = ReadBytes(f);
             // 200 values of 200 bytes are about 40000 bytes, well past three pages. The check
             // makes sure that the bytes overwritten next lie inside the file.
             ASSERT_GT(bytes.size(), 3u * 4096);
             // The first page stays whole, so the file still opens as a database and the fault
             // comes to light in the quick check, unlike the garbage case, which fails as no
             // database at all.
             for (size_t i = 4096; i < 4096 + 512; ++i) bytes[i] = '\x5A';  // the table's root page
             WriteBytes(f, bytes);
         },
         "quick check failed"},
        {"empty file", [](const std::filesystem::path& f) { WriteBytes(f, ""); },
         "the file is empty (0 bytes)"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        c.damage(file);
        // Read after the damage, because the copy set aside must match the damaged bytes and not
        // the healthy store from before.
        const std::string original = ReadBytes(file);

        LogCapture capture;
        PrefsStore store;
        // Damage does not make Open fail: it returns true with a new, empty store in place of the
        // old file.
        EXPECT_TRUE(store.Open(file));
        EXPECT_TRUE(capture.Contains(file.string() + ": "))
            << testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains(c.fault)) << testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains(file.string() + ".corrupt-1"));

        // The old bytes are kept beside, untouched; the fresh store is empty and works.
        EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-1"), original);
        EXPECT_TRUE(store.All().empty());
        store.SetInt("coins", 3);
        store.Close();
        PrefsStore reopened;
        capture.Clear();
        ASSERT_TRUE(reopened.Open(file));
        // The second opening logs nothing, which shows that the replacement is a sound store and
        // that the damage is not reported again.
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_EQ(reopened.GetInt("coins"), 3);
    }
}

TEST(PrefsStore, AnEarlierDamagedCopyIsNeverOverwritten) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    LogCapture capture;
    WriteBytes(file, std::string(4096, 'x'));
    {
        PrefsStore store;
        // The store closes at the end of this block, so the next bytes are written over a file
        // that nobody holds open.
        store.Open(file);
    }
    WriteBytes(file, std::string(4096, 'y'));
    {
        PrefsStore store;
        store.Open(file);
    }
    // The number at the end counts up: the first damaged file took 1, so the second has to take 2
    // and leave the x's in place.
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-1"), std::string(4096, 'x'));
    EXPECT_EQ(ReadBytes(dir / "prefs.db.corrupt-2"), std::string(4096, 'y'));
}

// Another program holding the file's lock is no damage: the file is reported and left alone.
TEST(PrefsStore, AFileLockedByAnotherProgramIsLeftAlone) {
    ScratchDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    FillStore(file, 3);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // BEGIN EXCLUSIVE alone still lets others read a WAL database; the exclusive locking mode
    // shuts readers out too, so the store cannot even load its keys.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 1 FROM prefs;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);

    LogCapture capture;
    PrefsStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_TRUE(capture.Contains(file.string() + ": ")) << testing::PrintToString(capture.Lines());
    EXPECT_TRUE(capture.Contains("in use by another program"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-1"));
    // In exclusive locking mode the lock outlasts the commit, so the holder must also close before
    // the store can get in.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    // The same store object can be opened again after a failed attempt, and it finds the three
    // keys untouched.
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.All().size(), 3u);
}

// A save this version does not understand is refused, never moved aside or replaced.
TEST(PrefsStore, ASaveOfANewerVersionOrForeignTablesIsRefusedAndKept) {
    const DamageCase cases[] = {
        {"newer schema version",
         [](const std::filesystem::path& f) {
             // The table holds a normal-looking entry, and the expected message names the schema
             // version as the reason for the refusal.
             Exec(f,
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value); "
                  "INSERT INTO prefs VALUES ('coins', 0, 90); PRAGMA user_version=7;");
         },
         "newer version of the game (schema version 7"},
        {"unknown table beside ours",
         [](const std::filesystem::path& f) {
             FillStore(f, 2);
             // Starting from a store made by PrefsStore itself leaves the additional table as the
             // one thing that is unfamiliar.
             Exec(f, "CREATE TABLE achievements (id INTEGER);");
         },
         "tables this version does not know: achievements"},
        {"other columns",
         [](const std::filesystem::path& f) {
             // The version is set so that the check gets as far as the columns; without it the
             // file would be reported as having tables without a schema version, as in the last
             // case.
             Exec(f, "CREATE TABLE prefs (name TEXT, data BLOB); PRAGMA user_version=1;");
         },
         "unknown layout of table prefs"},
        {"tables without a version",
         [](const std::filesystem::path& f) { Exec(f, "CREATE TABLE scores (v INTEGER);"); },
         "tables without a schema version"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        c.damage(file);
        const std::string original = ReadBytes(file);

        LogCapture capture;
        PrefsStore store;
        EXPECT_FALSE(store.Open(file));
        // Refused tells this outcome apart from a save that could not be reached, where Open also
        // returns false but Refused stays false.
        EXPECT_TRUE(store.Refused());
        EXPECT_TRUE(capture.Contains(file.string() + ": "))
            << testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains(c.fault)) << testing::PrintToString(capture.Lines());
        // The reason is kept in the store as well as logged, so a caller can show it after Open
        // has returned.
        EXPECT_NE(store.Warning().find(c.fault), std::string::npos) << store.Warning();
        store.SetInt("coins", 1);  // lands in memory only
        store.Close();
        // Compared after a write and a Close, the two moments at which a store still tied to the
        // file would have changed it.
        EXPECT_EQ(ReadBytes(file), original);
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-1"));
    }
}

// A healthy save that cannot be reached now (permission, I/O, read-only, full disk) is reported as
// what it is, never moved aside, and never written during the run that could not reach it.
TEST(PrefsStore, AnUnreachableSaveIsReportedAndLeftUntouched) {
    using Fault = test::FaultyVfs::Fault;
    const struct {
        const char* name;
        Fault fault;
        // A fragment of the message expected in the log. It has to name the actual cause and not
        // call the save damaged.
        const char* reported;
    } cases[] = {
        {"cannot open", Fault::CannotOpen, "unable to open"},
        {"read error", Fault::ReadError, "disk I/O error"},
        {"read-only file", Fault::ReadOnly, "the file is read-only"},
        {"full disk", Fault::DiskFull, "database or disk is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::filesystem::path file = dir / "prefs.db";
        // The healthy save is made before the fault is in place, so whatever goes wrong comes from
        // reaching the file and not from its content.
        FillStore(file, 5);
        const std::string original = ReadBytes(file);

        LogCapture capture;
        PrefsStore store;
        {
            // The fault covers Open alone; at the end of the block the real file layer is the
            // default again. A full disk already shows while opening, because a WAL database needs
            // shared memory and the layer refuses to map it.
            test::FaultyVfs faulty(c.fault);
            EXPECT_FALSE(store.Open(file));
        }
        EXPECT_FALSE(store.Refused());
        EXPECT_TRUE(capture.Contains(c.reported)) << testing::PrintToString(capture.Lines());
        EXPECT_TRUE(capture.Contains("kept in memory only"))
            << testing::PrintToString(capture.Lines());
        EXPECT_FALSE(capture.Contains("moved the damaged store"));
        // The warning includes the path, so that the player can be told which file could not be
        // used.
        EXPECT_NE(store.Warning().find(file.string()), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-1"));

        // The disk is well again: the run goes on in memory and leaves the file alone.
        store.SetInt("key0", 7);
        EXPECT_EQ(store.GetInt("key0"), 7);
        store.Close();
        // In the file key0 is still a string of 200 a's, while this run saw 7. Equal bytes show
        // that the write stayed in memory even though the disk had recovered.
        EXPECT_EQ(ReadBytes(file), original);
        PrefsStore reopened;
        ASSERT_TRUE(reopened.Open(file));
        EXPECT_EQ(reopened.All().size(), 5u);
    }
}

TEST(PrefsStore, UnusableFolderFallsBackToMemory) {
    ScratchDir dir;
    WriteBytes(dir / "plainfile", "a file where the folder should be");
    // The path leads through a regular file, so creating the folder must fail, whichever user runs
    // the test.
    const std::filesystem::path file = dir / "plainfile/prefs.db";
    LogCapture capture;
    PrefsStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_TRUE(capture.Contains(file.string() + ": cannot create folder"));
    EXPECT_TRUE(capture.Contains("kept in memory"));
    EXPECT_EQ(ReadBytes(dir / "plainfile"), "a file where the folder should be");
    store.SetInt("a", 2);  // the game goes on
    EXPECT_EQ(store.GetInt("a"), 2);
}

// A store on which Open was not called differs from one whose Open failed: there is no memory
// fallback, so the write is dropped and the key stays absent.
TEST(PrefsStore, ClosedStoreAnswersDefaultsAndSaysWhy) {
    PrefsStore store;
    LogCapture capture;
    EXPECT_EQ(store.GetInt("a", 9), 9);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(capture.Contains("not open"));
}

using testing_support::ScopedEnv;

TEST(PrefsStore, DefaultDataDirFollowsXdgThenHome) {
    {
        // Both variables are set here, so the result shows which one takes precedence.
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(PrefsStore::DefaultDataDir(), std::filesystem::path("/data/xdg/slingball"));
    }
    {
        // Without a value for XDG_DATA_HOME, the path is built from HOME with .local/share in
        // between.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(PrefsStore::DefaultDataDir(),
                  std::filesystem::path("/home/player/.local/share/slingball"));
    }
    {
        // A relative path would depend on the folder the game was started from, so it counts as
        // not set and HOME decides, with the same result as in the block above.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(PrefsStore::DefaultDataDir(),
                  std::filesystem::path("/home/player/.local/share/slingball"));
    }
}

}  // namespace
}  // namespace engine
