/*
 * Takes preference changes from callers, holds them in memory and writes them to SQLite in
 * transactions. Add and EndGroup hand finished groups to Enqueue, which either wakes the writer
 * thread or commits on the calling thread. Both ways end in CommitQueued, which copies the queue,
 * runs it through the prepared statements and removes the groups once the commit has succeeded, so
 * a failure loses nothing. mMutex guards the queue, the open group, the nesting depth and the stop
 * flag, and is not held while the changes are being written.
 */
#include "engine/prefs/PrefsWriteQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {
namespace {

// Indexed by the Statement enum, so the texts must stay in the enum's order. The upsert overwrites
// the row of a key that is already there, which lets kSet serve new and changed keys alike. BEGIN
// IMMEDIATE asks for the write lock up front, so a locked database shows at the start and not
// halfway through the changes.
constexpr const char* kStatementText[] = {
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// Retries of a locked or failing database start soon and settle at a slower pace.
constexpr std::chrono::milliseconds kFirstRetry{5};
constexpr std::chrono::milliseconds kSlowestRetry{250};

bool IsLock(int code) {
    // Extended codes carry the primary code in their low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
    // gives 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

PrefsWriteQueue::PrefsWriteQueue(sqlite3* db, bool threaded, std::string name)
    : mDb(db), mThreaded(threaded), mName(std::move(name)) {
    // A text that fails to prepare leaves its slot null; Run and Apply then return false for it,
    // and the changes stay queued.
    for (int i = 0; i < kCount; ++i)
        if (sqlite3_prepare_v3(mDb, kStatementText[i], -1, SQLITE_PREPARE_PERSISTENT,
                               &mStatements[i], nullptr) != SQLITE_OK)
            Log::Error("PrefsStore: " + mName +
                       ": cannot prepare statements: " + sqlite3_errmsg(mDb));
    // Started last, because the writer uses the statements prepared above.
    if (mThreaded) mWriter = std::thread([this] { WriterLoop(); });
}

PrefsWriteQueue::~PrefsWriteQueue() {
    Flush(kExitFlush);
    {
        // Set under the mutex so that the writer cannot check mStop, miss the change and then go
        // to sleep past the notification.
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWork.notify_all();
    // The writer must have ended before the count is taken and the statements it uses are
    // finalized.
    if (mWriter.joinable()) mWriter.join();
    if (const size_t left = Waiting(); left > 0)
        Log::Error("PrefsStore: " + mName + ": " + std::to_string(left) +
                   " changes could not be saved before exit: " + mLastFault);
    for (sqlite3_stmt*& stmt : mStatements) sqlite3_finalize(stmt);
}

void PrefsWriteQueue::BeginGroup() {
    std::lock_guard lock(mMutex);
    if (mDepth++ == 0) mOpen.clear();
}

void PrefsWriteQueue::EndGroup() {
    std::unique_lock lock(mMutex);
    // An EndGroup without a BeginGroup is ignored. With two nested groups the inner end takes the
    // depth from 2 to 1 and returns; the outer one reaches 0 and queues everything as one group.
    if (mDepth == 0 || --mDepth > 0) return;
    if (!mOpen.empty()) Enqueue(std::exchange(mOpen, {}), lock);
}

void PrefsWriteQueue::Add(PrefChange change) {
    std::unique_lock lock(mMutex);
    if (mDepth > 0) {
        mOpen.push_back(std::move(change));
        return;
    }
    Group group;
    group.push_back(std::move(change));
    Enqueue(std::move(group), lock);
}

// Must be entered with `lock` held and returns with it released: CommitQueued locks the same
// mutex, which is not recursive.
void PrefsWriteQueue::Enqueue(Group group, std::unique_lock<std::mutex>& lock) {
    mQueue.push_back(std::move(group));
    if (mThreaded) {
        lock.unlock();
        mWork.notify_one();
        return;
    }
    lock.unlock();
    if (int rc = CommitQueued(); rc != SQLITE_OK)
        Log::Error("PrefsStore: " + mName + ": saving failed (" + sqlite3_errstr(rc) +
                   "); kept to retry with the next change");
}

bool PrefsWriteQueue::Flush(std::chrono::milliseconds timeout) {
    // Looks at mQueue alone, so changes in a group that is still open neither delay the result nor
    // make it false.
    std::unique_lock lock(mMutex);
    return mCommitted.wait_for(lock, timeout, [this] { return mQueue.empty(); });
}

size_t PrefsWriteQueue::Waiting() const {
    std::lock_guard lock(mMutex);
    size_t count = mOpen.size();
    for (const Group& group : mQueue) count += group.size();
    return count;
}

bool PrefsWriteQueue::Run(Statement statement) {
    sqlite3_stmt* stmt = mStatements[statement];
    const int rc = stmt ? sqlite3_step(stmt) : SQLITE_MISUSE;
    // A stepped statement must be reset before it can be bound again. Clearing the bindings drops
    // the pointers into the change's strings, which SQLITE_STATIC left uncopied.
    if (stmt) sqlite3_reset(stmt);
    if (stmt) sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool PrefsWriteQueue::Apply(const PrefChange& change) {
    if (change.all) return Run(kDeleteAll);
    sqlite3_stmt* stmt = mStatements[change.value ? kSet : kDelete];
    if (!stmt) return false;
    sqlite3_bind_text(stmt, 1, change.key.data(), static_cast<int>(change.key.size()),
                      SQLITE_STATIC);
    if (!change.value) return Run(kDelete);
    const PrefValue& value = *change.value;
    // The stored kind is the position of the type within PrefValue, so reordering those types
    // would change the meaning of rows already saved.
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Run(kSet);
}

int PrefsWriteQueue::CommitQueued() {
    std::vector<Group> groups;
    {
        // Works on a copy so that callers can go on adding while SQLite is busy. The originals
        // stay in mQueue until the commit is through.
        std::lock_guard lock(mMutex);
        groups.assign(mQueue.begin(), mQueue.end());
    }
    if (groups.empty()) return SQLITE_OK;
    bool ok = Run(kBegin);
    for (const Group& group : groups)
        for (const PrefChange& change : group) ok = ok && Apply(change);
    ok = ok && Run(kCommit);
    // The code and the message are read before the rollback, which would replace them with its own
    // outcome.
    const int rc = ok ? SQLITE_OK : sqlite3_extended_errcode(mDb);
    if (!ok) {
        std::lock_guard lock(mMutex);
        mLastFault = sqlite3_errmsg(mDb);
        // Some errors make SQLite roll back by itself; autocommit is 0 only while a transaction is
        // still open.
        if (sqlite3_get_autocommit(mDb) == 0) Run(kRollback);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    }
    if (mThreaded) CountCommit();
    {
        std::lock_guard lock(mMutex);
        // Removes just the groups that were copied; those queued in the meantime sit behind them
        // and wait for the next commit.
        mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<long>(groups.size()));
    }
    mCommitted.notify_all();
    return SQLITE_OK;
}

void PrefsWriteQueue::WriterLoop() {
    std::chrono::milliseconds retry{0};
    bool reported = false;
    for (;;) {
        {
            std::unique_lock lock(mMutex);
            // After a failure only stopping cuts the pause short; new changes do not, so a busy
            // caller cannot speed up the retries.
            if (retry.count() > 0)
                mWork.wait_for(lock, retry, [this] { return mStop; });
            else
                mWork.wait(lock, [this] { return mStop || !mQueue.empty(); });
            if (mQueue.empty() && mStop) return;
            if (mQueue.empty()) continue;
            // Stopping gives up on a database that stays unusable; the destructor reports it.
            if (mStop && retry.count() > 0) return;
        }
        const int rc = CommitQueued();
        if (rc == SQLITE_OK) {
            if (reported) Log::Error("PrefsStore: " + mName + ": saving again");
            retry = std::chrono::milliseconds{0};
            reported = false;
            continue;
        }
        // One message per outage, however many retries it takes; a later success logs once and
        // clears the flag.
        if (!reported)
            Log::Error("PrefsStore: " + mName + ": cannot save now (" + sqlite3_errstr(rc) +
                       (IsLock(rc) ? ": in use by another program" : "") +
                       "); the changes are kept and retried");
        reported = true;
        // The pause runs 5, 10, 20, 40, 80, 160 and then 250 ms; the clamp also lifts the initial
        // 0 to 5.
        retry = std::clamp(retry * 2, kFirstRetry, kSlowestRetry);
    }
}

}  // namespace engine
