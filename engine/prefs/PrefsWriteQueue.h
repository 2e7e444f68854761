#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One change of saved state: a value for `key`, the key's removal (no value), or, with `all`,
// the removal of every key.
struct PrefChange {
    std::string key;
    std::optional<PrefValue> value;
    bool all = false;
};

// What the queue knows of a key whose newest change is not committed yet.
enum class PendingState { Unknown, Set, Absent };

// The uncommitted changes at one moment, to lay over a full listing of the database.
struct PendingChanges {
    bool cleared = false;  // a DeleteAll is among them: the listing starts empty
    std::map<std::string, std::optional<PrefValue>> changes;

    void ApplyTo(std::map<std::string, PrefValue>& entries) const;
};

// The store's writes on their way to the database. Changes are taken at once and committed in
// order, a group of related changes in one transaction; a writer thread does the committing, so a
// locked or slow database never holds up the caller: it keeps the changes and retries. Until a
// change is committed, Find answers with it, so reads never go back to an older value.
class PrefsWriteQueue {
public:
    // How long the exit waits for a locked database before it reports what it could not save.
    static constexpr std::chrono::milliseconds kExitFlush{5000};

    // Commits through `db` (which the caller keeps open until the queue is gone). With
    // `threaded`, a writer thread commits and every commit counts as a disk sync (CountCommit);
    // otherwise each change is committed before Add returns (an in-memory store).
    PrefsWriteQueue(sqlite3* db, bool threaded, std::string name);
    // Flushes (up to kExitFlush), stops the writer and reports every change left unsaved.
    ~PrefsWriteQueue();
    PrefsWriteQueue(const PrefsWriteQueue&) = delete;
    PrefsWriteQueue& operator=(const PrefsWriteQueue&) = delete;

    // Between BeginGroup and the matching EndGroup, changes collect in one group that is queued
    // as one transaction when the outermost group ends. Groups nest.
    void BeginGroup();
    void EndGroup();
    void Add(PrefChange change);

    // The newest uncommitted state of `key`: Set (its value in `out`), Absent, or Unknown (the
    // database holds the answer).
    PendingState Find(std::string_view key, PrefValue& out) const;
    // The uncommitted changes; taken before the database is listed, so that a commit between
    // the two cannot hide a change.
    PendingChanges Uncommitted() const;

    // Waits until every queued change is committed or `timeout` passes; true when all are.
    bool Flush(std::chrono::milliseconds timeout);
    // Changes taken but not committed yet (an open group's included).
    size_t Waiting() const;

private:
    struct Group {
        uint64_t seq = 0;
        std::vector<PrefChange> changes;
    };
    struct Pending {
        uint64_t seq;
        std::optional<PrefValue> value;
    };
    enum Statement { kSet, kDelete, kDeleteAll, kBegin, kCommit, kRollback, kCount };

    void Enqueue(Group group, std::unique_lock<std::mutex>& lock);
    // Commits every queued group in one transaction; SQLite's result code.
    int CommitQueued();
    bool Apply(const PrefChange& change);
    bool Run(Statement statement);
    void WriterLoop();

    sqlite3* mDb;
    const bool mThreaded;
    const std::string mName;
    sqlite3_stmt* mStatements[kCount] = {};

    mutable std::mutex mMutex;
    std::condition_variable mWork;
    std::condition_variable mCommitted;
    std::deque<Group> mQueue;
    Group mOpen;
    int mDepth = 0;
    uint64_t mNextSeq = 0;
    uint64_t mCommittedSeq = 0;
    uint64_t mClearSeq = 0;  // the group of the newest DeleteAll not yet committed
    std::map<std::string, Pending, std::less<>> mPending;
    std::string mLastFault;
    bool mStop = false;
    std::thread mWriter;
};

}  // namespace engine
