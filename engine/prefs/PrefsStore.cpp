#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kStatementText[] = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, kind, value FROM prefs ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Runs a statement that yields at most one text/number cell; the cell as text, or nothing.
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

// The shortest decimal that reads back as `value`, as a double (0.1f -> 0.1 rather than
// 0.100000001490116...), so dumps and imports round-trip the float exactly.
double FloatAsDecimal(float value) {
    if (!std::isfinite(value)) return value;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return value;
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::Close() {
    std::lock_guard lock(mMutex);
    CloseLocked();
}

void PrefsStore::CloseLocked() {
    for (sqlite3_stmt*& stmt : mStatements) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
}

bool PrefsStore::Open(const std::filesystem::path& path) {
    std::lock_guard lock(mMutex);
    CloseLocked();
    mPath = path;
    const std::string name = path.string();

    auto fallBackToMemory = [&](const std::string& why) {
        Log::Error("PrefsStore: " + name + ": " + why + "; saved state is kept in memory only");
        CloseLocked();
        mPath = std::string(kMemoryPath);
        std::string fault = TryOpen(std::string(kMemoryPath));
        if (!fault.empty()) Log::Error("PrefsStore: :memory:: " + fault);
        return false;
    };

    if (name == kMemoryPath) {
        std::string fault = TryOpen(name);
        if (fault.empty()) return true;
        Log::Error("PrefsStore: :memory:: " + fault);
        return false;
    }

    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            return fallBackToMemory("cannot create folder " + path.parent_path().string() + ": " +
                                    ec.message());
    }

    const bool existed = Exists(path);
    std::string fault = TryOpen(name);
    if (fault.empty()) return true;
    if (!existed) return fallBackToMemory(fault);
    // Locked by another process: the file is sound, so it stays where it is.
    if (mOpenError == SQLITE_BUSY || mOpenError == SQLITE_LOCKED)
        return fallBackToMemory(fault + " (in use by another program; the file is left as it is)");

    // The file is there but unusable: keep it for inspection and start over beside it.
    Log::Error("PrefsStore: " + name + ": " + fault);
    MoveAside(name);
    if (Exists(path)) return fallBackToMemory(fault + "; it could not be moved aside");
    fault = TryOpen(name);
    if (!fault.empty()) return fallBackToMemory(fault);
    return true;
}

void PrefsStore::MoveAside(const std::string& path) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!Exists(aside) && !Exists(aside + "-wal")) break;
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Error("PrefsStore: " + path + ": cannot move the damaged store to " + aside + ": " +
                   ec.message());
        return;
    }
    // The journal files belong to the damaged database; renamed alongside, SQLite still pairs
    // them with the moved file, and the fresh store does not pick them up.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (Exists(path + suffix)) std::filesystem::rename(path + suffix, aside + suffix, ec);
    }
    Log::Error("PrefsStore: " + path + ": moved the damaged store to " + aside +
               " and started a fresh one");
}

std::string PrefsStore::TryOpen(const std::string& path) {
    const bool memory = path == kMemoryPath;
    mOpenError = SQLITE_OK;
    int rc =
        sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string fault = "cannot open: " + ErrorText(mDb);
        mOpenError = mDb ? sqlite3_errcode(mDb) : rc;
        CloseLocked();
        return fault;
    }
    sqlite3_busy_timeout(mDb, 2000);

    std::string fault = PrepareSchema();
    if (!fault.empty()) {
        mOpenError = sqlite3_errcode(mDb);
        CloseLocked();
        return fault;
    }
    if (!memory && sqlite3_db_readonly(mDb, "main") == 1) {
        CloseLocked();
        return "the file is read-only";
    }
    for (int i = 0; i < kCount; ++i) {
        if (sqlite3_prepare_v3(mDb, kStatementText[i], -1, SQLITE_PREPARE_PERSISTENT,
                               &mStatements[i], nullptr) != SQLITE_OK) {
            fault = "cannot prepare statements: " + ErrorText(mDb);
            CloseLocked();
            return fault;
        }
    }
    return {};
}

std::string PrefsStore::PrepareSchema() {
    std::string fault;
    // The first read of the file: a file that is not a database fails here.
    std::optional<std::string> tables = QueryText(mDb, "SELECT count(*) FROM sqlite_schema", fault);
    if (!tables) {
        if (sqlite3_errcode(mDb) == SQLITE_NOTADB) return "not a SQLite database (" + fault + ")";
        return "cannot read the file: " + (fault.empty() ? std::string("no answer") : fault);
    }

    std::optional<std::string> check = QueryText(mDb, "PRAGMA quick_check", fault);
    if (!check) return "quick check failed: " + (fault.empty() ? std::string("no answer") : fault);
    if (*check != "ok") return "quick check failed: " + *check;

    std::optional<std::string> version = QueryText(mDb, "PRAGMA user_version", fault);
    if (!version) return "cannot read the schema version: " + fault;
    const int userVersion = std::atoi(version->c_str());

    if (userVersion == 0) {
        if (*tables != "0") return "unknown schema (tables present without a schema version)";
    } else if (userVersion != kSchemaVersion) {
        return "unknown schema version " + *version + " (expected " +
               std::to_string(kSchemaVersion) + ")";
    } else {
        std::optional<std::string> columns =
            QueryText(mDb,
                      "SELECT group_concat(name, ',') FROM (SELECT name FROM "
                      "pragma_table_info('prefs') ORDER BY cid)",
                      fault);
        if (!columns || *columns != "key,kind,value")
            return "wrong schema (table prefs with columns key, kind, value expected)";
    }

    // WAL with a full sync of every commit: a committed write survives a killed process and a
    // power loss. An in-memory database keeps its own journal mode.
    std::optional<std::string> mode = QueryText(mDb, "PRAGMA journal_mode=WAL", fault);
    if (!mode) return "cannot switch to the WAL journal: " + fault;
    if (*mode != "wal" && *mode != "memory")
        return "cannot switch to the WAL journal (mode " + *mode + ")";
    char* message = nullptr;
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        fault = message ? message : ErrorText(mDb);
        sqlite3_free(message);
        return false;
    };
    if (!exec("PRAGMA synchronous=FULL")) return "cannot set synchronous=FULL: " + fault;
    if (userVersion == 0) {
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
            "WITHOUT ROWID;"
            "PRAGMA user_version=" +
            std::to_string(kSchemaVersion) + ";COMMIT;";
        if (!exec(create.c_str())) {
            exec("ROLLBACK");
            return "cannot create the schema: " + fault;
        }
    }
    return {};
}

void PrefsStore::Fail(std::string_view what) {
    Log::Error("PrefsStore: " + mPath.string() + ": " + std::string(what) +
               " failed: " + ErrorText(mDb));
}

bool PrefsStore::Step(Statement statement, std::string_view what) {
    int rc = sqlite3_step(mStatements[statement]);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
    Fail(what);
    return false;
}

namespace {

// Resets a kept statement when the operation ends, however it ends.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt, int kindColumn) {
    const int kind = sqlite3_column_int(stmt, kindColumn);
    const int column = kindColumn + 1;
    switch (static_cast<PrefKind>(kind)) {
        case PrefKind::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return PrefValue(std::in_place_type<int>, static_cast<int>(v));
        }
        case PrefKind::Float:
            return PrefValue(std::in_place_type<float>,
                             static_cast<float>(sqlite3_column_double(stmt, column)));
        case PrefKind::String: {
            const unsigned char* text = sqlite3_column_text(stmt, column);
            const int size = sqlite3_column_bytes(stmt, column);
            return PrefValue(
                std::in_place_type<std::string>,
                text ? std::string(reinterpret_cast<const char*>(text), size) : std::string());
        }
    }
    return std::nullopt;  // a kind this version does not know: treated as missing
}

}  // namespace

#define PREFS_REQUIRE_OPEN(result)                                                        \
    if (!mDb) {                                                                           \
        Log::Error("PrefsStore: the store is not open; call Open (or OpenMemory) first"); \
        return result;                                                                    \
    }

namespace {
template <class T>
std::optional<T> As(const std::optional<PrefValue>& value) {
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return std::nullopt;
}
}  // namespace

std::optional<PrefValue> PrefsStore::ReadLocked(std::string_view key, std::string_view what) {
    StatementUse use{mStatements[kGet]};
    BindKey(use.stmt, key);
    if (!Step(kGet, what) || sqlite3_data_count(use.stmt) == 0) return std::nullopt;
    return ReadValue(use.stmt, 0);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(defaultValue);
    return As<int>(ReadLocked(key, "GetInt")).value_or(defaultValue);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(defaultValue);
    std::optional<PrefValue> value = ReadLocked(key, "GetFloat");
    if (auto asInt = As<int>(value)) return static_cast<float>(*asInt);
    return As<float>(value).value_or(defaultValue);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(std::string(defaultValue));
    return As<std::string>(ReadLocked(key, "GetString")).value_or(std::string(defaultValue));
}

bool PrefsStore::WriteLocked(std::string_view key, PrefKind kind, const PrefValue& value) {
    StatementUse use{mStatements[kSet]};
    BindKey(use.stmt, key);
    sqlite3_bind_int(use.stmt, 2, static_cast<int>(kind));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(use.stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(use.stmt, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(use.stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(kSet, "writing key \"" + std::string(key) + "\"");
}

void PrefsStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN();
    WriteLocked(key, PrefKind::Int, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN();
    WriteLocked(key, PrefKind::Float, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN();
    WriteLocked(key, PrefKind::String, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(false);
    StatementUse use{mStatements[kHas]};
    BindKey(use.stmt, key);
    return Step(kHas, "HasKey") && sqlite3_data_count(use.stmt) > 0;
}

void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN();
    StatementUse use{mStatements[kDelete]};
    BindKey(use.stmt, key);
    Step(kDelete, "DeleteKey");
}

void PrefsStore::DeleteAll() {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN();
    StatementUse use{mStatements[kDeleteAll]};
    Step(kDeleteAll, "DeleteAll");
}

std::vector<PrefEntry> PrefsStore::All() {
    std::lock_guard lock(mMutex);
    std::vector<PrefEntry> entries;
    PREFS_REQUIRE_OPEN(entries);
    StatementUse use{mStatements[kAll]};
    for (;;) {
        int rc = sqlite3_step(use.stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            Fail("reading all keys");
            break;
        }
        const unsigned char* key = sqlite3_column_text(use.stmt, 0);
        const int size = sqlite3_column_bytes(use.stmt, 0);
        if (std::optional<PrefValue> value = ReadValue(use.stmt, 1))
            entries.push_back(
                {std::string(reinterpret_cast<const char*>(key), size), std::move(*value)});
    }
    return entries;
}

nlohmann::json PrefsStore::ToJson() {
    nlohmann::json object = nlohmann::json::object();
    for (PrefEntry& entry : All()) {
        std::visit(
            [&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>)
                    object[entry.key] = FloatAsDecimal(v);
                else
                    object[entry.key] = std::move(v);
            },
            entry.value);
    }
    return object;
}

int PrefsStore::ImportJson(const nlohmann::json& object, std::string_view source) {
    const std::string where(source);
    if (!object.is_object()) {
        Log::Error("PrefsStore: " + where + ": expected a JSON object of keys, found " +
                   object.type_name());
        return -1;
    }
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(-1);
    {
        StatementUse begin{mStatements[kBegin]};
        if (!Step(kBegin, "starting the import")) return -1;
    }
    int written = 0;
    for (const auto& [key, value] : object.items()) {
        if (value.is_number_integer()) {
            const bool fits = value.is_number_unsigned()
                                  ? value.get<uint64_t>() <=
                                        static_cast<uint64_t>(std::numeric_limits<int>::max())
                                  : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                Log::Error("PrefsStore: " + where + ": key \"" + key + "\": integer " +
                           value.dump() + " is outside the int range; skipped");
                continue;
            }
            if (!WriteLocked(key, PrefKind::Int, static_cast<int>(value.get<int64_t>()))) continue;
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            if (std::fabs(d) > FLT_MAX) {
                Log::Error("PrefsStore: " + where + ": key \"" + key + "\": number " +
                           value.dump() + " is outside the float range; skipped");
                continue;
            }
            if (!WriteLocked(key, PrefKind::Float, static_cast<float>(d))) continue;
        } else if (value.is_string()) {
            if (!WriteLocked(key, PrefKind::String, value.get<std::string>())) continue;
        } else {
            Log::Error("PrefsStore: " + where + ": key \"" + key + "\": a " + value.type_name() +
                       " is not an int, float or string; skipped");
            continue;
        }
        ++written;
    }
    StatementUse commit{mStatements[kCommit]};
    if (!Step(kCommit, "committing the import")) {
        StatementUse rollback{mStatements[kRollback]};
        sqlite3_step(rollback.stmt);
        return -1;
    }
    return written;
}

int PrefsStore::ImportFile(const std::filesystem::path& file) {
    std::string error;
    nlohmann::json object = ReadJsonFile(file, error);
    if (object.is_discarded()) {
        Log::Error("PrefsStore: " + file.string() + ": " + error);
        return -1;
    }
    return ImportJson(object, file.string());
}

std::filesystem::path PrefsStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "slingball";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "slingball";
    return std::filesystem::path("slingball-data");
}

}  // namespace engine
