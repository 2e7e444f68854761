/*
 * Serves reads from an in-memory map and sends changes to a write queue that commits them to
 * SQLite. Opening a path gets a checked connection, copies its rows into the map, then hands the
 * connection to the queue; if the file cannot be used, the same steps run on a memory database
 * instead. A write updates the map and joins the queue under one mutex, so both see changes in the
 * same order. JSON import and export are built on these same reads and writes. A store has to be
 * opened before use: until then reads give their defaults and writes are dropped, with an error
 * logged.
 */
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

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// The shortest decimal that reads back as `value`, as a double (0.1f -> 0.1 rather than
// 0.100000001490116...), so dumps and imports round-trip the float exactly.
double FloatAsDecimal(float value) {
    // Infinities and NaN have no decimal digits to shorten, so they pass through unchanged.
    if (!std::isfinite(value)) return value;
    // The shortest form of a float needs at most 9 significant digits, so even -1.17549435e-38, at
    // 15 characters, leaves room to spare.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return value;
    // to_chars writes no terminating zero, so the digits are copied into a string before strtod
    // reads them.
    return std::strtod(std::string(buffer, end).c_str(), nullptr);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The value of a row of (key, kind, value).
std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt) {
    const int kind = sqlite3_column_int(stmt, 1);
    const int column = 2;
    switch (static_cast<PrefKind>(kind)) {
        case PrefKind::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            // SQLite integers are 64-bit. A stored 3000000000 does not fit an int and is dropped
            // here rather than wrapped, so its key reads as missing.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return PrefValue(std::in_place_type<int>, static_cast<int>(v));
        }
        case PrefKind::Float:
            return PrefValue(std::in_place_type<float>,
                             static_cast<float>(sqlite3_column_double(stmt, column)));
        case PrefKind::String: {
            // The text is fetched before its size, so that the size counts the bytes of the UTF-8
            // form. Passing that size on keeps any zero byte inside the text.
            const unsigned char* text = sqlite3_column_text(stmt, column);
            const int size = sqlite3_column_bytes(stmt, column);
            return PrefValue(
                std::in_place_type<std::string>,
                text ? std::string(reinterpret_cast<const char*>(text), size) : std::string());
        }
    }
    return std::nullopt;  // a kind this version does not know: treated as missing
}

// Every stored key of `db` into `values`; false with `fault` set when the read fails.
bool LoadValues(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& values,
                std::string& fault) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        fault = ErrorText(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(stmt, 0);
        const int size = sqlite3_column_bytes(stmt, 0);
        // A row whose value cannot be represented is skipped without failing the load; the other
        // keys stay readable.
        if (std::optional<PrefValue> value = ReadValue(stmt))
            values.emplace(std::string(reinterpret_cast<const char*>(key), size),
                           std::move(*value));
    }
    // The message is taken before finalize, while it still describes the failed step. Rows read
    // before the failure remain in `values`, so the caller must clear them.
    if (rc != SQLITE_DONE) fault = ErrorText(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::Close() {
    std::lock_guard lock(mMutex);
    CloseLocked();
}

// The caller holds mMutex, as for the other methods ending in Locked; the mutex is not recursive,
// so they call each other and not Close or Open. Closing twice does nothing more, since the queue
// and the handle are null by then. The queue goes first because it works on the connection closed
// after it.
void PrefsStore::CloseLocked() {
    mQueue.reset();  // commits what is on its way first
    sqlite3_close_v2(mDb);
    mDb = nullptr;
    mValues.clear();
}

// Takes over `db`: it is either kept in mDb or closed here. mPath must already be set, since the
// queue is given its text.
bool PrefsStore::StartLocked(sqlite3* db, bool threaded) {
    std::string fault;
    if (!LoadValues(db, mValues, fault)) {
        // mDb is not assigned yet, so the CloseLocked inside the fallback cannot close this
        // connection a second time.
        sqlite3_close_v2(db);
        mValues.clear();
        return FallBackLocked("cannot read the stored keys: " + fault +
                              "; the file is left as it is");
    }
    mDb = db;
    mQueue = std::make_unique<PrefsWriteQueue>(db, threaded, mPath.string());
    return true;
}

// Gives false even when the memory store starts, so Open's caller learns that the file is not in
// use. The store is then open all the same.
bool PrefsStore::FallBackLocked(const std::string& why) {
    // Built before mPath is replaced, so that the warning names the file that failed. mRefused
    // must be set by now, as it picks the wording.
    mWarning = "PrefsStore: " + mPath.string() + ": " + why +
               (mRefused ? "; this version refuses to use it"
                         : "; saved state is kept in memory only for this run");
    Log::Error(mWarning);
    CloseLocked();
    mPath = std::string(kMemoryPath);
    OpenedDatabase memory = OpenPrefsDatabase(std::string(kMemoryPath));
    if (!memory.db) {
        Log::Error("PrefsStore: :memory:: " + memory.fault);
        return false;
    }
    StartLocked(memory.db, false);
    return false;
}

bool PrefsStore::Open(const std::filesystem::path& path) {
    std::lock_guard lock(mMutex);
    CloseLocked();
    mPath = path;
    mWarning.clear();
    mRefused = false;
    const std::string name = path.string();

    // Tested before any folder or file work, because this name is not a path on disk. The queue
    // runs without a writer thread here.
    if (name == kMemoryPath) {
        OpenedDatabase memory = OpenPrefsDatabase(name);
        if (memory.db) return StartLocked(memory.db, false);
        Log::Error("PrefsStore: :memory:: " + memory.fault);
        return false;
    }

    // A bare name such as "prefs.db" has no parent folder to create.
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            return FallBackLocked("cannot create folder " + path.parent_path().string() + ": " +
                                  ec.message());
    }

    OpenedDatabase opened = OpenPrefsDatabase(name);
    if (opened.verdict == OpenVerdict::Damaged) {
        // Kept for inspection; a fresh store starts beside it.
        Log::Error("PrefsStore: " + name + ": " + opened.fault);
        // The refused connection was already closed when the verdict was formed, so nothing here
        // still holds the file during the rename.
        MoveAside(name);
        // MoveAside returns nothing, so a file still at the path is the sign that the rename
        // failed. Opening it again would only find the same damage.
        if (Exists(path)) return FallBackLocked(opened.fault + "; it could not be moved aside");
        opened = OpenPrefsDatabase(name);
    }
    switch (opened.verdict) {
        case OpenVerdict::Usable:
            break;
        case OpenVerdict::Foreign:
            // Set before the fallback, which reads it for its message. Only this verdict sets it;
            // an unreachable file leaves Refused() false.
            mRefused = true;
            return FallBackLocked(opened.fault + "; the file is left as it is");
        case OpenVerdict::Damaged:
        case OpenVerdict::Unreachable:
            return FallBackLocked(opened.fault + "; the file is left as it is");
    }
    return StartLocked(opened.db, true);
}

void PrefsStore::MoveAside(const std::string& path) {
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        // The journal name is tested too, so a leftover journal is not paired with another
        // database. With "prefs.db.corrupt-1" present, n goes on to 2.
        if (!Exists(aside) && !Exists(aside + "-wal")) break;
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    // Returning before the journals are touched keeps them beside the database they belong to.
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

// Use with mMutex held, in a method of the store: it returns from that method. `result` is left
// empty in methods that return void.
#define PREFS_REQUIRE_OPEN(result)                                                        \
    if (!mDb) {                                                                           \
        Log::Error("PrefsStore: the store is not open; call Open (or OpenMemory) first"); \
        return result;                                                                    \
    }

namespace {
// Gives a copy, so the result does not depend on the map entry after the lock is released. No
// conversion takes place: a stored float 2.0 gives nothing when asked for as an int.
template <class T>
std::optional<T> As(const PrefValue* value) {
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return std::nullopt;
}
}  // namespace

const PrefValue* PrefsStore::FindLocked(std::string_view key) const {
    auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : &it->second;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(defaultValue);
    return As<int>(FindLocked(key)).value_or(defaultValue);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(defaultValue);
    const PrefValue* value = FindLocked(key);
    // Ints above 16777216 may be rounded, since a float holds 24 significant bits: 16777217 reads
    // as 16777216.
    if (auto asInt = As<int>(value)) return static_cast<float>(*asInt);
    return As<float>(value).value_or(defaultValue);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(std::string(defaultValue));
    return As<std::string>(FindLocked(key)).value_or(std::string(defaultValue));
}

bool PrefsStore::HasKey(std::string_view key) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN(false);
    return FindLocked(key) != nullptr;
}

void PrefsStore::Write(PrefChange change) {
    std::lock_guard lock(mMutex);
    PREFS_REQUIRE_OPEN();
    // `all` is tested first, because a DeleteAll change has no value either and would otherwise
    // erase just the empty key.
    if (change.all)
        mValues.clear();
    else if (change.value)
        mValues.insert_or_assign(change.key, *change.value);
    else
        mValues.erase(change.key);
    // Moved from last, as the branches above still read the change. Adding it under the same lock
    // keeps the commit order equal to the order readers saw.
    mQueue->Add(std::move(change));
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Write({std::string(key), value});
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    Write({std::string(key), value});
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Write({std::string(key), std::string(value)});
}

void PrefsStore::DeleteKey(std::string_view key) {
    Write({std::string(key), std::nullopt});
}

void PrefsStore::DeleteAll() {
    Write({{}, std::nullopt, true});
}

void PrefsStore::BeginBatch() {
    // The lock covers only this call, not the life of the batch, so reads and writes can take it
    // while the group is open.
    std::lock_guard lock(mMutex);
    if (mQueue) mQueue->BeginGroup();
}

void PrefsStore::EndBatch() {
    std::lock_guard lock(mMutex);
    if (mQueue) mQueue->EndGroup();
}

bool PrefsStore::Flush(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mMutex);
    PREFS_REQUIRE_OPEN(false);
    PrefsWriteQueue& queue = *mQueue;
    lock.unlock();  // the writer needs no lock of ours; reads go on meanwhile
    return queue.Flush(timeout);
}

size_t PrefsStore::PendingWrites() {
    std::lock_guard lock(mMutex);
    return mQueue ? mQueue->Waiting() : 0;
}

std::vector<PrefEntry> PrefsStore::All() {
    std::lock_guard lock(mMutex);
    std::vector<PrefEntry> entries;
    PREFS_REQUIRE_OPEN(entries);
    entries.reserve(mValues.size());
    for (const auto& [key, value] : mValues) entries.push_back({key, value});
    return entries;
}

nlohmann::json PrefsStore::ToJson() {
    nlohmann::json object = nlohmann::json::object();
    // All() returns copies, so the strings can be moved into the JSON object without emptying the
    // store's own values.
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
    // Checked once up front, so a closed store gives one error and -1, not an error per key and a
    // false count.
    if (!IsOpen()) {
        Log::Error("PrefsStore: the store is not open; call Open (or OpenMemory) first");
        return -1;
    }
    // Ends the group on return, after the loop. A skipped member does not cancel the group; the
    // others are still committed.
    PrefsBatch batch(*this);
    int written = 0;
    for (const auto& [key, value] : object.items()) {
        if (value.is_number_integer()) {
            // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would
            // become -1 and pass as an int.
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
            SetInt(key, static_cast<int>(value.get<int64_t>()));
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            // Tested as a double, before narrowing: 1e39 exceeds FLT_MAX (about 3.4e38) and is
            // skipped. A number written 2.0 arrives here and is stored as a float, not an int.
            if (std::fabs(d) > FLT_MAX) {
                Log::Error("PrefsStore: " + where + ": key \"" + key + "\": number " +
                           value.dump() + " is outside the float range; skipped");
                continue;
            }
            SetFloat(key, static_cast<float>(d));
        } else if (value.is_string()) {
            SetString(key, value.get<std::string>());
        } else {
            Log::Error("PrefsStore: " + where + ": key \"" + key + "\": a " + value.type_name() +
                       " is not an int, float or string; skipped");
            continue;
        }
        ++written;
    }
    return written;
}

int PrefsStore::ImportFile(const std::filesystem::path& file) {
    std::string error;
    nlohmann::json object = ReadJsonFile(file, error);
    // A discarded value marks a failed read, which is kept apart from valid JSON of the wrong
    // type; ImportJson reports that case.
    if (object.is_discarded()) {
        Log::Error("PrefsStore: " + file.string() + ": " + error);
        return -1;
    }
    return ImportJson(object, file.string());
}

std::filesystem::path PrefsStore::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as it would make the folder depend on the working directory;
    // "data" falls through to HOME.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "slingball";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "slingball";
    return std::filesystem::path("slingball-data");
}

}  // namespace engine
