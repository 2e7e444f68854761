#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefValue.h"
#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsWriteQueue.h"

struct sqlite3;

namespace engine {

// The saved-state store: integers, floats and texts by key in one SQLite file, one row per key.
//
// Writing: a Set/Delete is taken at once and committed by a writer thread in the order made, each
// in its own transaction (WAL journal, synchronous=FULL), unless a PrefsBatch groups it with
// others: then the group commits as one transaction, all of it or none. A locked or slow
// database never holds up the caller: the writer keeps the changes and retries, and Close (and
// the destructor) waits for them. A killed process loses at most the changes not yet committed,
// and never part of a group. Flush waits until everything taken is on disk.
// Reading: Open loads every stored key into memory (the store is small: one row per key), and
// every write updates that copy as it is taken, so a read answers from memory alone: a locked,
// slow or failing disk never makes a stored key read as missing. What another program writes to
// the file after Open is seen at the next Open.
//
// Reading a key stored as another kind:
//   GetInt    on a float or text key   -> the default
//   GetFloat  on an int key            -> the int converted to float; on a text key -> the default
//   GetString on an int or float key   -> the default
// Writing a key with another kind replaces both its kind and its value.
//
// Opening: only a file SQLite itself reports as corrupt or not a database (or an empty 0-byte
// file) is reported through Log::Error with the file and the fault, moved aside to
// "<file>.corrupt-<n>" (the lowest free n, from 1) and replaced by a fresh, empty store. A file
// that cannot be reached (I/O or permission error, read-only, full disk, locked by another
// program) is reported as what it is and left untouched; a file of a newer version or with tables
// this version does not know is refused and left untouched. In both cases the store runs in
// memory for the rest of the run, Warning() says why, and the file is never written.
//
// Operations are serialised by an internal mutex, so a worker thread may use the store too.
class PrefsStore {
public:
    // Bumped when the table layout changes; kept in PRAGMA user_version.
    static constexpr int kSchemaVersion = kPrefsSchemaVersion;
    static constexpr std::string_view kMemoryPath = ":memory:";

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (or creates) the store at `path`, creating its parent folders; ":memory:" opens a
    // store that lives only as long as this object. A store already open is closed first.
    // Returns false when the file store could not be started (see Opening above); the store
    // then runs in memory and Warning() holds the logged reason.
    bool Open(const std::filesystem::path& path);
    bool OpenMemory() { return Open(std::string(kMemoryPath)); }
    // Commits what is still on its way (waiting up to a few seconds for a locked database, then
    // reporting what could not be saved) and closes the database.
    void Close();

    bool IsOpen() const { return mDb != nullptr; }
    // The file in use, or ":memory:".
    const std::filesystem::path& Path() const { return mPath; }
    // Why the last Open runs in memory instead of on its file; empty when it does not.
    const std::string& Warning() const { return mWarning; }
    // True when the last Open found a file it must not use (a newer version's or a foreign
    // one); a program should stop rather than play on without the player's save.
    bool Refused() const { return mRefused; }

    // Waits until every change taken so far is committed, or `timeout` passes; true when all are.
    bool Flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Changes taken but not committed yet.
    size_t PendingWrites();

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.f);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every key with its typed value, in key order (byte order of the UTF-8 text).
    std::vector<PrefEntry> All();
    // All() as a JSON object: key -> integer, floating-point number or string. A float is written
    // as the shortest decimal that reads back as the same float (0.1f -> 0.1).
    nlohmann::json ToJson();

    // Stores every member of a JSON object as one group (one transaction): integers in the int
    // range as ints, other numbers as floats, strings as texts. Members of another type are
    // reported with `source` and the key, and skipped. Returns the number of keys written, or -1
    // (reported, nothing written) when the input is not an object or the store is not open.
    int ImportJson(const nlohmann::json& object, std::string_view source = "prefs");
    // Reads a JSON object file and imports it (the --prefs flag). A missing or malformed file is
    // reported with its path and the fault and gives -1; else the number of keys written.
    int ImportFile(const std::filesystem::path& file);

    // $XDG_DATA_HOME/slingball when set (and absolute), else $HOME/.local/share/slingball, else
    // "./slingball-data" when neither is known.
    static std::filesystem::path DefaultDataDir();

private:
    friend class PrefsBatch;

    void CloseLocked();
    // Loads the stored keys from `db` and hands it to the write queue (a writer thread with
    // `threaded`); falls back to memory when the keys cannot be read.
    bool StartLocked(sqlite3* db, bool threaded);
    bool FallBackLocked(const std::string& why);
    void MoveAside(const std::string& path);
    void Write(PrefChange change);
    void BeginBatch();
    void EndBatch();
    // The current value of `key` (stored or taken since), or null.
    const PrefValue* FindLocked(std::string_view key) const;

    std::mutex mMutex;
    sqlite3* mDb = nullptr;  // the store's one connection; only the write queue uses it after Open
    // Every key's current value: loaded at Open, updated by every write.
    std::map<std::string, PrefValue, std::less<>> mValues;
    std::unique_ptr<PrefsWriteQueue> mQueue;
    std::filesystem::path mPath;
    std::string mWarning;
    bool mRefused = false;
};

// Groups the writes of one step that belong together ("skills initialised" with the starter
// skills, a day counted with its counters): from construction to destruction every write to the
// store joins one group, committed as one transaction when the outermost batch ends. Reads see
// the group's writes at once.
class PrefsBatch {
public:
    explicit PrefsBatch(PrefsStore& store) : mStore(store) { mStore.BeginBatch(); }
    ~PrefsBatch() { mStore.EndBatch(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    PrefsStore& mStore;
};

}  // namespace engine
