#pragma once

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The kind a key was last written as; stored in the "kind" column.
enum class PrefKind { Int = 0, Float = 1, String = 2 };

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
};

// The saved-state store: integers, floats and texts by key in one SQLite file, one row per key.
//
// Durability: every Set/Delete is its own committed transaction (WAL journal, synchronous=FULL)
// by the time the call returns, so a killed process loses nothing it was told was written. There
// is no cache: every read asks the database, so no read can be staler than the last write.
//
// Reading a key stored as another kind:
//   GetInt    on a float or text key   -> the default
//   GetFloat  on an int key            -> the int converted to float; on a text key -> the default
//   GetString on an int or float key   -> the default
// Writing a key with another kind replaces both its kind and its value.
//
// A database that cannot be used (not a SQLite file, failing its quick check, an unknown schema,
// unreadable) is reported through Log::Error with the file and the fault, moved aside to
// "<file>.corrupt-<n>" (the lowest free n, from 1) and replaced by a fresh, empty store. A file
// locked by another process is only reported and left alone; the store then runs in memory.
//
// Operations are serialised by an internal mutex, so a worker thread may use the store too.
class PrefsStore {
public:
    // Bumped when the table layout changes; kept in PRAGMA user_version.
    static constexpr int kSchemaVersion = 1;
    static constexpr std::string_view kMemoryPath = ":memory:";

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (or creates) the store at `path`, creating its parent folders; ":memory:" opens a
    // store that lives only as long as this object. A store already open is closed first.
    // Returns false when no file store could be started at all (for example an unwritable
    // folder); the error is logged and the store then runs in memory so the game goes on.
    bool Open(const std::filesystem::path& path);
    bool OpenMemory() { return Open(std::string(kMemoryPath)); }
    void Close();

    bool IsOpen() const { return mDb != nullptr; }
    // The file in use, or ":memory:".
    const std::filesystem::path& Path() const { return mPath; }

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

    // Stores every member of a JSON object in one transaction: integers in the int range as ints,
    // other numbers as floats, strings as texts. Members of another type are reported with
    // `source` and the key, and skipped. Returns the number of keys written, or -1 (reported,
    // nothing written) when the input is not an object or the store cannot take the import.
    int ImportJson(const nlohmann::json& object, std::string_view source = "prefs");
    // Reads a JSON object file and imports it (the --prefs flag). A missing or malformed file is
    // reported with its path and the fault and gives -1; else the number of keys written.
    int ImportFile(const std::filesystem::path& file);

    // $XDG_DATA_HOME/slingball when set (and absolute), else $HOME/.local/share/slingball, else
    // "./slingball-data" when neither is known.
    static std::filesystem::path DefaultDataDir();

private:
    enum Statement {
        kGet,
        kSet,
        kHas,
        kDelete,
        kDeleteAll,
        kAll,
        kBegin,
        kCommit,
        kRollback,
        kCount
    };

    // Opens the database at `path` and checks it; empty string when usable, else the fault.
    std::string TryOpen(const std::string& path);
    std::string PrepareSchema();
    void CloseLocked();
    void MoveAside(const std::string& path);
    bool Step(Statement statement, std::string_view what);
    void Fail(std::string_view what);
    bool WriteLocked(std::string_view key, PrefKind kind, const PrefValue& value);
    // The stored value of `key`; nothing when there is none or the read failed (`what` names
    // the operation in the error).
    std::optional<PrefValue> ReadLocked(std::string_view key, std::string_view what);

    std::recursive_mutex mMutex;
    sqlite3* mDb = nullptr;
    int mOpenError = 0;  // SQLite's result code of the last failed TryOpen
    sqlite3_stmt* mStatements[kCount] = {};
    std::filesystem::path mPath;
};

}  // namespace engine
