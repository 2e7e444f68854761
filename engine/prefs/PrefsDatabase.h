#pragma once

#include <optional>
#include <string>

struct sqlite3;

namespace engine {

// What opening a store file found, and so what the store may do with the file.
enum class OpenVerdict {
    Usable,       // a store of ours (or a new one), open for reading and writing
    Damaged,      // SQLite itself reports the file corrupt or not a database: it may be moved aside
    Unreachable,  // I/O, permission, read-only, full disk or locked: the file is left as it is
    Foreign,      // a newer schema or tables we do not know: never touched, the program refuses it
};

struct OpenedDatabase {
    sqlite3* db = nullptr;  // set only when the verdict is Usable
    OpenVerdict verdict = OpenVerdict::Unreachable;
    std::string fault;  // why the file is not usable
};

// The current layout of the store, kept in PRAGMA user_version.
inline constexpr int kPrefsSchemaVersion = 1;

// Opens the store database at `path` (":memory:" for one that lives in memory), checks it and
// creates the schema in an empty database. A Usable file runs in WAL mode with synchronous=FULL
// and no busy timeout: a lock held elsewhere is reported at once, never waited for.
OpenedDatabase OpenPrefsDatabase(const std::string& path);

// The result of a statement that yields at most one cell, as text; nothing (and `fault` set)
// when it fails.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& fault);

// Counts a commit to a store file. With SLINGBALL_PREFS_CRASH_AFTER_COMMIT=N in the environment
// the process kills itself (SIGKILL) right after its Nth commit: the crash-point trials use it to
// stop a run at each of its disk syncs.
void CountCommit();

}  // namespace engine
