#pragma once

#include <sqlite3.h>

#include <cstring>

namespace engine::test {

// A SQLite file layer over the default one that fails the way a damaged phone does: while it
// lives it is the default layer, so every connection opened meanwhile meets the fault. It lets
// tests give a read-only file or a failing disk even to a process that runs as root. Set changes
// the fault for every connection already open through it (None: no fault), so a fault can start
// and end mid-run; such connections must be closed before the layer goes.
class FaultyVfs {
public:
    enum class Fault {
        None,
        CannotOpen,
        ReadError,
        ReadOnly,
        DiskFull,
        Locked,  // another program holds the file: every lock, shared or not, is refused
    };

    explicit FaultyVfs(Fault fault) {
        sFault = fault;
        sReal = sqlite3_vfs_find(nullptr);
        mVfs = *sReal;
        mVfs.zName = "faulty";
        mVfs.szOsFile = static_cast<int>(sizeof(File)) + sReal->szOsFile;
        mVfs.xOpen = Open;
        // Lock retries sleep between attempts; with every lock refused they only cost time.
        mVfs.xSleep = [](sqlite3_vfs*, int micros) {
            return sFault == Fault::Locked ? micros : sReal->xSleep(sReal, micros);
        };
        sqlite3_vfs_register(&mVfs, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&mVfs);
        sqlite3_vfs_register(sReal, 1);
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    void Set(Fault fault) { sFault = fault; }

private:
    struct File {
        sqlite3_file base;
        bool mainDb;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static const sqlite3_io_methods* Real(sqlite3_file* f) { return Of(f)->Real()->pMethods; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags,
                    int* outFlags) {
        File* file = Of(f);
        std::memset(file, 0, sizeof(File));
        file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        if (file->mainDb && sFault == Fault::CannotOpen) return SQLITE_CANTOPEN;
        if (file->mainDb && sFault == Fault::ReadOnly)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        int rc = sReal->xOpen(sReal, name, file->Real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        if (file->mainDb && sFault == Fault::ReadOnly && outFlags) *outFlags = flags;
        static const sqlite3_io_methods methods = MakeMethods();
        file->base.pMethods = &methods;
        return SQLITE_OK;
    }

    static sqlite3_io_methods MakeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 3;
        m.xClose = [](sqlite3_file* f) { return Real(f)->xClose(Of(f)->Real()); };
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            if (Of(f)->mainDb && sFault == Fault::ReadError) return SQLITE_IOERR_READ;
            return Real(f)->xRead(Of(f)->Real(), p, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            if (sFault == Fault::DiskFull) return SQLITE_FULL;
            return Real(f)->xWrite(Of(f)->Real(), p, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->xTruncate(Of(f)->Real(), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) { return Real(f)->xSync(Of(f)->Real(), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->xFileSize(Of(f)->Real(), size);
        };
        m.xLock = [](sqlite3_file* f, int lock) {
            if (sFault == Fault::Locked) return SQLITE_BUSY;
            return Real(f)->xLock(Of(f)->Real(), lock);
        };
        m.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->xUnlock(Of(f)->Real(), lock); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->xCheckReservedLock(Of(f)->Real(), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->xFileControl(Of(f)->Real(), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return Real(f)->xSectorSize(Of(f)->Real()); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->xDeviceCharacteristics(Of(f)->Real());
        };
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            if (sFault == Fault::DiskFull) return SQLITE_FULL;
            return Real(f)->xShmMap(Of(f)->Real(), page, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            if (sFault == Fault::Locked && (flags & SQLITE_SHM_LOCK)) return SQLITE_BUSY;
            return Real(f)->xShmLock(Of(f)->Real(), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { Real(f)->xShmBarrier(Of(f)->Real()); };
        m.xShmUnmap = [](sqlite3_file* f, int remove) {
            return Real(f)->xShmUnmap(Of(f)->Real(), remove);
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            return Real(f)->xFetch(Of(f)->Real(), at, n, out);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return Real(f)->xUnfetch(Of(f)->Real(), at, p);
        };
        return m;
    }

    static inline Fault sFault = Fault::CannotOpen;
    static inline sqlite3_vfs* sReal = nullptr;
    sqlite3_vfs mVfs{};
};

}  // namespace engine::test
