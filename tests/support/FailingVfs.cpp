/*
 * Puts a layer between SQLite and its default file system that counts opens, writes and syncs and
 * makes chosen ones fail. The constructor registers it as the new default, so SQLite's calls
 * arrive at the free functions below, which ask State::check first where a failure can be set and
 * otherwise pass the call to the real file system. fail adds a rule, heal removes them, seen reads
 * the counters. One instance at a time may exist, and connections opened through it have to be
 * closed before it is destroyed.
 */
#include "FailingVfs.h"

#include <QByteArray>
#include <QHash>

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

struct FailingVfs::State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    sqlite3_io_methods methods{};
    struct Rule {
        Operation operation = Operation::Write;
        // A trailing * makes the rest match anywhere in the path; without it the path has to end
        // with this text.
        QByteArray suffix;
        int remaining = 0; // operations to let through before failing
        int code = SQLITE_OK;
        bool armed = false;
    };
    std::vector<Rule> rules;
    QHash<QByteArray, int> counts; // "<operation>:<path>"

    // Counts the attempt before looking at the rules, so failed ones are included. A matching rule
    // with operations left uses one up and lets the next rule look; one at zero fails this and
    // each later match until heal. With nth 3, remaining starts at 2: two calls pass, the third
    // and those after it fail.
    int check(Operation operation, const QByteArray& path)
    {
        counts[QByteArray::number(int(operation)) + ':' + path] += 1;
        for (Rule& rule : rules) {
            const bool named = rule.suffix.endsWith('*') ? path.contains(rule.suffix.chopped(1)) : path.endsWith(rule.suffix);
            if (!rule.armed || rule.operation != operation || !named)
                continue;
            if (rule.remaining > 0) {
                --rule.remaining;
                continue;
            }
            return rule.code;
        }
        return SQLITE_OK;
    }
};

namespace {

// The file functions receive a file and no VFS, so they reach the rules through this pointer; the
// VFS functions take their state from pAppData.
FailingVfs::State* current = nullptr;

// Our file: the real file's structure follows ours in the same allocation.
struct File {
    // Has to stay the first member: SQLite hands over a sqlite3_file pointer, which is cast to
    // File.
    sqlite3_file base;
    sqlite3_file* real;
    // A pointer, because SQLite provides raw memory and runs no constructor or destructor;
    // openFile allocates the path and closeFile frees it.
    QByteArray* path;
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->real;
}

int closeFile(sqlite3_file* file)
{
    File* ours = reinterpret_cast<File*>(file);
    const int rc = ours->real->pMethods ? ours->real->pMethods->xClose(ours->real) : SQLITE_OK;
    delete ours->path;
    ours->path = nullptr;
    return rc;
}

int readFile(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int writeFile(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    // A code other than zero is returned before the real write, so nothing of it reaches the file.
    if (const int rc = current->check(FailingVfs::Operation::Write, *reinterpret_cast<File*>(file)->path))
        return rc;
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size)
{
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int syncFile(sqlite3_file* file, int flags)
{
    if (const int rc = current->check(FailingVfs::Operation::Sync, *reinterpret_cast<File*>(file)->path))
        return rc;
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int lockFile(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xLock(realOf(file), level);
}

int unlockFile(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}

int checkReservedLock(sqlite3_file* file, int* reserved)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}

int fileControl(sqlite3_file* file, int op, void* argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int sectorSize(sqlite3_file* file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int deviceCharacteristics(sqlite3_file* file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

int openFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* state = static_cast<FailingVfs::State*>(vfs->pAppData);
    File* ours = reinterpret_cast<File*>(file);
    // SQLite calls xClose for a file whose pMethods is set, even after a failed open. Staying null
    // until the end means that no close follows a failure, which is why both failing branches free
    // the path themselves.
    ours->base.pMethods = nullptr;
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    ours->path = new QByteArray(name ? name : "");
    if (const int rc = state->check(FailingVfs::Operation::Open, *ours->path)) {
        delete ours->path;
        ours->path = nullptr;
        return rc;
    }
    const int rc = state->real->xOpen(state->real, name, ours->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        delete ours->path;
        ours->path = nullptr;
        return rc;
    }
    ours->base.pMethods = &state->methods;
    return SQLITE_OK;
}

int deleteFile(sqlite3_vfs* vfs, const char* name, int syncDir)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xDelete(real, name, syncDir);
}

int accessFile(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xAccess(real, name, flags, result);
}

int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xFullPathname(real, name, size, out);
}

int randomness(sqlite3_vfs* vfs, int size, char* out)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xRandomness(real, size, out);
}

int sleepFor(sqlite3_vfs* vfs, int microseconds)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xSleep(real, microseconds);
}

int currentTime(sqlite3_vfs* vfs, double* now)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xCurrentTime(real, now);
}

int lastError(sqlite3_vfs* vfs, int size, char* out)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}

int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    auto* real = static_cast<FailingVfs::State*>(vfs->pAppData)->real;
    return real->xCurrentTimeInt64(real, now);
}

} // namespace

FailingVfs::FailingVfs()
    : m_state(std::make_unique<State>())
{
    if (current)
        throw std::logic_error("one FailingVfs at a time");
    State& state = *m_state;
    // Looked up before registering; afterwards the default would be this layer, and calls passed
    // on would lead back to itself.
    state.real = sqlite3_vfs_find(nullptr);
    // Version 1 of the methods has no shared memory and no memory mapping, so the last six entries
    // stay null and SQLite does not call them.
    state.methods = {1,           closeFile,  readFile,   writeFile,         truncateFile,
                     syncFile,    fileSize,   lockFile,   unlockFile,        checkReservedLock,
                     fileControl, sectorSize, deviceCharacteristics, nullptr, nullptr,
                     nullptr,     nullptr,    nullptr,    nullptr};
    state.vfs.iVersion = 2;
    // SQLite allocates this many bytes for a file: ours first, then what the real file system
    // needs, where openFile points real.
    state.vfs.szOsFile = int(sizeof(File)) + state.real->szOsFile;
    state.vfs.mxPathname = state.real->mxPathname;
    state.vfs.zName = "tomaril-failing";
    state.vfs.pAppData = &state;
    state.vfs.xOpen = openFile;
    state.vfs.xDelete = deleteFile;
    state.vfs.xAccess = accessFile;
    state.vfs.xFullPathname = fullPathname;
    state.vfs.xRandomness = randomness;
    state.vfs.xSleep = sleepFor;
    state.vfs.xCurrentTime = currentTime;
    state.vfs.xGetLastError = lastError;
    state.vfs.xCurrentTimeInt64 = currentTimeInt64;
    current = &state;
    // The 1 makes it the default, so a connection that names no VFS goes through it.
    sqlite3_vfs_register(&state.vfs, 1);
}

FailingVfs::~FailingVfs()
{
    sqlite3_vfs_unregister(&m_state->vfs);
    current = nullptr;
}

void FailingVfs::fail(Operation operation, const QString& fileSuffix, int nth, int code)
{
    // nth counts from 1, remaining from 0: nth 1 fails the very first match.
    m_state->rules.push_back({operation, fileSuffix.toUtf8(), nth - 1, code, true});
}

void FailingVfs::heal()
{
    // The counters stay, so seen still covers the time before.
    m_state->rules.clear();
}

int FailingVfs::seen(Operation operation, const QString& fileSuffix) const
{
    int total = 0;
    const QByteArray suffix = fileSuffix.toUtf8();
    const QByteArray prefix = QByteArray::number(int(operation)) + ':';
    for (auto it = m_state->counts.cbegin(); it != m_state->counts.cend(); ++it)
        if (it.key().startsWith(prefix) && (suffix.endsWith('*') ? it.key().contains(suffix.chopped(1)) : it.key().endsWith(suffix)))
            total += it.value();
    return total;
}

} // namespace testsupport
