#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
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

// The store's writes on their way to the database. Changes are taken at once and committed in
// order, a group of related changes in one transaction; a writer thread does the committing, so a
// locked or slow database never holds up the caller: it keeps the changes and retries. The
// store answers reads from its own copy of the values, never from the queue or the database.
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

    // Waits until every queued change is committed or `timeout` passes; true when all are.
    bool Flush(std::chrono::milliseconds timeout);
    // Changes taken but not committed yet (an open group's included).
    size_t Waiting() const;

private:
    // Changes committed together, in one transaction.
    using Group = std::vector<PrefChange>;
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
    std::string mLastFault;
    bool mStop = false;
    std::thread mWriter;
};

}  // namespace engine
