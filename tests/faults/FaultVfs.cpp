#include "FaultVfs.h"

#include <sqlite3.h>

namespace faults {

namespace {

sqlite3_vfs* platform = nullptr;
sqlite3_vfs faultVfs{};
int failAt = 0;
int operationCount = 0;
bool hasTripped = false;

// True when this write, sync or truncation must fail.
bool fails()
{
    ++operationCount;
    if (hasTripped || (failAt > 0 && operationCount >= failAt)) hasTripped = true;
    return hasTripped;
}

struct File
{
    sqlite3_file base;
    sqlite3_file* real; // the platform's file, stored right after this one
};

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

int xClose(sqlite3_file* f)
{
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (fails()) return SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (fails()) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    if (fails()) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    // No memory-mapped reads: every page comes through xRead.
    *out = nullptr;
    Q_UNUSED(f);
    Q_UNUSED(offset);
    Q_UNUSED(amount);
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    Q_UNUSED(f);
    Q_UNUSED(offset);
    Q_UNUSED(page);
    return SQLITE_OK;
}

const sqlite3_io_methods methods = {3,
                                    xClose,
                                    xRead,
                                    xWrite,
                                    xTruncate,
                                    xSync,
                                    xFileSize,
                                    xLock,
                                    xUnlock,
                                    xCheckReservedLock,
                                    xFileControl,
                                    xSectorSize,
                                    xDeviceCharacteristics,
                                    xShmMap,
                                    xShmLock,
                                    xShmBarrier,
                                    xShmUnmap,
                                    xFetch,
                                    xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = platform->xOpen(platform, name, f->real, flags, outFlags);
    f->base.pMethods = f->real->pMethods ? &methods : nullptr;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return platform->xDelete(platform, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return platform->xAccess(platform, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return platform->xFullPathname(platform, name, size, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return platform->xDlOpen(platform, name);
}
void xDlError(sqlite3_vfs*, int size, char* out)
{
    platform->xDlError(platform, size, out);
}
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return platform->xDlSym(platform, handle, symbol);
}
void xDlClose(sqlite3_vfs*, void* handle)
{
    platform->xDlClose(platform, handle);
}
int xRandomness(sqlite3_vfs*, int size, char* out)
{
    return platform->xRandomness(platform, size, out);
}
int xSleep(sqlite3_vfs*, int microseconds)
{
    return platform->xSleep(platform, microseconds);
}
int xCurrentTime(sqlite3_vfs*, double* out)
{
    return platform->xCurrentTime(platform, out);
}
int xGetLastError(sqlite3_vfs*, int size, char* out)
{
    return platform->xGetLastError(platform, size, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return platform->xCurrentTimeInt64(platform, out);
}

} // namespace

FaultVfs::FaultVfs()
{
    platform = sqlite3_vfs_find(nullptr);
    faultVfs = sqlite3_vfs{};
    faultVfs.iVersion = 2;
    faultVfs.szOsFile = int(sizeof(File)) + platform->szOsFile;
    faultVfs.mxPathname = platform->mxPathname;
    faultVfs.zName = "velmar-fault";
    faultVfs.xOpen = xOpen;
    faultVfs.xDelete = xDelete;
    faultVfs.xAccess = xAccess;
    faultVfs.xFullPathname = xFullPathname;
    faultVfs.xDlOpen = xDlOpen;
    faultVfs.xDlError = xDlError;
    faultVfs.xDlSym = xDlSym;
    faultVfs.xDlClose = xDlClose;
    faultVfs.xRandomness = xRandomness;
    faultVfs.xSleep = xSleep;
    faultVfs.xCurrentTime = xCurrentTime;
    faultVfs.xGetLastError = xGetLastError;
    faultVfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&faultVfs, 1);
    arm(0);
}

FaultVfs::~FaultVfs()
{
    sqlite3_vfs_unregister(&faultVfs);
}

void FaultVfs::arm(int n)
{
    failAt = n;
    operationCount = 0;
    hasTripped = false;
}

int FaultVfs::operations() const
{
    return operationCount;
}

bool FaultVfs::tripped() const
{
    return hasTripped;
}

} // namespace faults
