#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// How long opening waits for a lock another connection holds for a moment; the game's frames
// never wait on the store after that.
constexpr int kOpenBusyTimeoutMs = 500;

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenedDatabase Refuse(sqlite3*& db, OpenVerdict verdict, std::string fault) {
    sqlite3_close_v2(db);
    db = nullptr;
    return {nullptr, verdict, std::move(fault)};
}

// A failed step on `db`, judged by SQLite's own error code.
OpenedDatabase Failed(sqlite3*& db, const std::string& what, const std::string& fault) {
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const int primary = code & 0xff;
    const bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    return Refuse(db, IsDamage(code) ? OpenVerdict::Damaged : OpenVerdict::Unreachable,
                  what + ": " + (fault.empty() ? std::string("no answer") : fault) +
                      (locked ? " (in use by another program)" : ""));
}

bool Exec(sqlite3* db, const std::string& sql, std::string& fault) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    fault = message ? message : ErrorText(db);
    sqlite3_free(message);
    return false;
}

// Names the tables a store of ours does not hold; empty when there are none.
std::string UnknownTables(sqlite3* db, std::string& fault) {
    return QueryText(db,
                     "SELECT coalesce(group_concat(name, ', '), '') FROM sqlite_schema "
                     "WHERE type = 'table' AND name <> 'prefs' AND name NOT LIKE 'sqlite!_%' "
                     "ESCAPE '!'",
                     fault)
        .value_or("");
}

// How a database's own commits reach the disk.
enum class Sync {
    Full,  // every commit synced: the store in use
    Off,   // none: a file still being built, synced as a whole before it takes its final name
};

// Checks an open database and brings an empty one to the current schema.
OpenedDatabase CheckAndPrepare(sqlite3*& db, bool memory, Sync sync) {
    std::string fault;
    // The first read of the file: a file that is not a database fails here.
    std::optional<std::string> tables = QueryText(db, "SELECT count(*) FROM sqlite_schema", fault);
    if (!tables) return Failed(db, "cannot read the file", fault);

    std::optional<std::string> check = QueryText(db, "PRAGMA quick_check", fault);
    if (!check) return Failed(db, "quick check failed", fault);
    if (*check != "ok") return Refuse(db, OpenVerdict::Damaged, "quick check failed: " + *check);

    std::optional<std::string> version = QueryText(db, "PRAGMA user_version", fault);
    if (!version) return Failed(db, "cannot read the schema version", fault);
    const int userVersion = std::atoi(version->c_str());
    const std::string ours = std::to_string(kPrefsSchemaVersion);
    if (userVersion > kPrefsSchemaVersion)
        return Refuse(db, OpenVerdict::Foreign,
                      "written by a newer version of the game (schema version " + *version +
                          ", this version knows up to " + ours + ")");
    if (userVersion < 0)
        return Refuse(db, OpenVerdict::Foreign, "unknown schema version " + *version);
    if (userVersion == 0 && *tables != "0")
        return Refuse(db, OpenVerdict::Foreign,
                      "holds tables without a schema version (not a store of this game)");
    if (std::string unknown = UnknownTables(db, fault); !unknown.empty())
        return Refuse(db, OpenVerdict::Foreign,
                      "holds tables this version does not know: " + unknown);
    if (userVersion == kPrefsSchemaVersion) {
        std::optional<std::string> columns =
            QueryText(db,
                      "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                      "pragma_table_info('prefs') ORDER BY cid)",
                      fault);
        if (!columns || *columns != "key,kind,value")
            return Refuse(db, OpenVerdict::Foreign,
                          "unknown layout of table prefs (columns key, kind, value expected)");
    }
    if (!memory && sqlite3_db_readonly(db, "main") == 1)
        return Refuse(db, OpenVerdict::Unreachable, "the file is read-only");

    // WAL with a full sync of every commit: a committed write survives a killed process and a
    // power loss. An in-memory database keeps its own journal mode. The sync level is set first,
    // so that a file being built makes no syncs switching to WAL either.
    if (!Exec(db, sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF", fault))
        return Failed(db, "cannot set the sync level", fault);
    std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL", fault);
    if (!mode) return Failed(db, "cannot switch to the WAL journal", fault);
    if (*mode != "wal" && *mode != "memory")
        return Refuse(db, OpenVerdict::Unreachable,
                      "cannot switch to the WAL journal (mode " + *mode + ")");
    if (userVersion == 0) {
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
            "WITHOUT ROWID;"
            "PRAGMA user_version=" +
            ours + ";COMMIT;";
        if (!Exec(db, create, fault)) return Failed(db, "cannot create the schema", fault);
        if (!memory) CountCommit();
    }
    return {db, OpenVerdict::Usable, {}};
}

OpenedDatabase OpenAndCheck(const std::string& path, bool memory, Sync sync = Sync::Full) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return Failed(db, "cannot open", ErrorText(db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    OpenedDatabase opened = CheckAndPrepare(db, memory, sync);
    if (opened.db) sqlite3_busy_timeout(opened.db, 0);
    return opened;
}

void RemoveWithJournals(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ec);
}

// Flushes what the system holds of `path` (a file or a folder) to the disk; the reason when it
// cannot.
std::optional<std::string> SyncToDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    std::optional<std::string> fault;
    if (::fsync(fd) != 0) fault = std::strerror(errno);
    ::close(fd);
    return fault;
}

// A new store is built beside its final name without a sync per step, synced once as a whole and
// then renamed into place (the folder synced too, so the name lasts): a crash during the first
// start never leaves a half-made file under that name, and the first start pays two syncs, not
// one per journal step.
OpenedDatabase CreateNew(const std::string& path) {
    const std::string building = path + ".new";
    RemoveWithJournals(building);
    OpenedDatabase built = OpenAndCheck(building, false, Sync::Off);
    if (!built.db) {
        RemoveWithJournals(building);
        return built;
    }
    sqlite3_close_v2(built.db);  // folds the journal into the file
    std::error_code ec;
    std::optional<std::string> fault = SyncToDisk(building);
    if (!fault) {
        std::filesystem::rename(building, path, ec);
        if (ec) fault = ec.message();
    }
    if (fault) {
        RemoveWithJournals(building);
        return {nullptr, OpenVerdict::Unreachable, "cannot create the file: " + *fault};
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (fault = SyncToDisk(folder.empty() ? "." : folder.string()); fault)
        return {nullptr, OpenVerdict::Unreachable,
                "cannot make the new file last (syncing its folder): " + *fault};
    return OpenAndCheck(path, false);
}

}  // namespace

std::optional<std::string> QueryText(sqlite3* db, const char* sql, std::string& fault) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        fault = ErrorText(db);
        return std::nullopt;
    }
    std::optional<std::string> result;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        result = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    } else if (rc != SQLITE_DONE) {
        fault = ErrorText(db);
    }
    sqlite3_finalize(stmt);
    return result;
}

OpenedDatabase OpenPrefsDatabase(const std::string& path) {
    if (path == ":memory:") return OpenAndCheck(path, true);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        if (ec && ec != std::errc::no_such_file_or_directory)
            return {nullptr, OpenVerdict::Unreachable, "cannot see the file: " + ec.message()};
        return CreateNew(path);
    }
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) == 0 &&
        !ec)
        return {nullptr, OpenVerdict::Damaged,
                "the file is empty (0 bytes): an earlier save was cut off or lost"};
    return OpenAndCheck(path, false);
}

void CountCommit() {
    static const long crashAfter = [] {
        const char* text = std::getenv("SLINGBALL_PREFS_CRASH_AFTER_COMMIT");
        return text ? std::atol(text) : 0L;
    }();
    static std::atomic<long> commits{0};
    if (crashAfter > 0 && ++commits == crashAfter) std::raise(SIGKILL);
}

}  // namespace engine
