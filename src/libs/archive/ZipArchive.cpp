/*
 * Writes ZIP archives through libzip and reads them back. A write first registers its members;
 * zip_close then pulls each file's data through the MemberSource callback, where progress is
 * reported too. What goes wrong inside that callback is noted in a WriteFailure and raised once
 * libzip has returned. The finished temporary file is synced and renamed over the target, and then
 * the folder is synced, in that order. A reader opens its archive once and gives out names and
 * contents by index.
 */
#include "ZipArchive.h"

#include "ArchiveError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace archive {

namespace {

// libzip's error, owned for the scope.
class ZipError {
public:
    ZipError() { zip_error_init(&m_error); }
    explicit ZipError(int code) { zip_error_init_with_code(&m_error, code); }
    ~ZipError() { zip_error_fini(&m_error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;

    zip_error_t* get() { return &m_error; }

    [[noreturn]] void raise(const QString& path)
    {
        // The system code is an errno just for errors of type ZIP_ET_SYS; for other types 0 is
        // passed on.
        const int system = zip_error_system_type(&m_error) == ZIP_ET_SYS ? zip_error_code_system(&m_error) : 0;
        throw ArchiveError(path, QString::fromLocal8Bit(zip_error_strerror(&m_error)), system);
    }

private:
    zip_error_t m_error;
};

// The error belongs to the archive, so its text and code are copied into the exception before
// unwinding can discard the archive.
[[noreturn]] void raiseFrom(zip_t* archive, const QString& path)
{
    zip_error_t* error = zip_get_error(archive);
    const int system = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    throw ArchiveError(path, QString::fromLocal8Bit(zip_error_strerror(error)), system);
}

[[noreturn]] void raiseSystem(const QString& path, int error)
{
    throw ArchiveError(path, QString::fromLocal8Bit(std::strerror(error)), error);
}

// Owns one descriptor for the scope. A negative value stands for a failed open: callers test get()
// first, and nothing is closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reading rights are enough for fsync, so files and folders are opened alike. errno is passed on
// by value before the destructor's close can change it.
void syncPath(const QString& path, int flags)
{
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        raiseSystem(path, errno);
}

// A rename changes the folder, not the file, so it is sure to outlast a power cut once the folder
// itself is synced.
void syncFolderOf(const QString& path)
{
    syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

// What made a write fail, found inside libzip's callbacks: the source file
// that could not be read, or an error of the progress handler, which must not
// unwind through libzip.
struct WriteFailure {
    // Stays empty when no source file was at fault; writeArchive then names the archive instead.
    QString source;
    std::exception_ptr handlerError;
};

// One member's data, read from its file while libzip compresses it, so the
// write can tell which file it is working on.
class MemberSource {
public:
    // The handler and the failure record are held by reference, so both must last until libzip has
    // made its last read.
    MemberSource(Member member, const ProgressHandler& progress, WriteFailure& failure)
        : m_member(std::move(member)), m_progress(progress), m_failure(failure)
    {
        zip_error_init(&m_error);
    }
    ~MemberSource()
    {
        closeFile();
        zip_error_fini(&m_error);
    }
    MemberSource(const MemberSource&) = delete;
    MemberSource& operator=(const MemberSource&) = delete;

    // An exception must not pass through libzip's C code: it is stored here and answered with -1,
    // which makes zip_close fail, and writeArchive then throws it again.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) noexcept
    {
        auto* source = static_cast<MemberSource*>(state);
        try {
            return source->handle(data, length, command);
        } catch (...) {
            source->m_failure.handlerError = std::current_exception();
            return source->fail(ZIP_ER_INTERNAL, 0);
        }
    }

private:
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            m_fd = ::open(QFile::encodeName(m_member.sourcePath).constData(), O_RDONLY | O_CLOEXEC);
            if (m_fd < 0)
                return fail(ZIP_ER_OPEN, errno);
            // If the handler throws here, libzip sees a failed open although m_fd is already set;
            // the destructor closes the file in that case.
            if (m_progress)
                m_progress(Progress::FileStarted, m_member.memberName, QFileInfo(m_member.sourcePath).size());
            return 0;
        case ZIP_SOURCE_READ: {
            ssize_t read;
            // A signal can interrupt a read before any data has come, and the read is then
            // repeated. A result of 0 tells libzip that the file has ended.
            do
                read = ::read(m_fd, data, length);
            while (read < 0 && errno == EINTR);
            if (read < 0)
                return fail(ZIP_ER_READ, errno);
            if (m_progress && read > 0)
                m_progress(Progress::FileProgress, {}, 0);
            return read;
        }
        case ZIP_SOURCE_CLOSE:
            closeFile();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            const QFileInfo info(m_member.sourcePath);
            // A missing file or a folder is refused here, before any size is taken from it.
            if (!info.isFile())
                return fail(ZIP_ER_OPEN, ENOENT);
            stat->size = static_cast<zip_uint64_t>(info.size());
            stat->mtime = static_cast<time_t>(info.lastModified().toSecsSinceEpoch());
            // libzip looks at just the fields named here, so a new field needs its flag as well.
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            // Hands over the code and errno kept by fail(); this is how they reach the archive's
            // own error.
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_FREE:
            // The object was made with new in addMember and ends itself here, so no member may be
            // used after this line.
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Offers plain reading without seeking.
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    // Notes the file at fault for writeArchive and keeps the error until libzip asks for it with
    // ZIP_SOURCE_ERROR; -1 is the callback's sign of failure.
    zip_int64_t fail(int code, int systemError)
    {
        m_failure.source = m_member.sourcePath;
        zip_error_set(&m_error, code, systemError);
        return -1;
    }

    void closeFile() noexcept
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Both ZIP_SOURCE_CLOSE and the destructor come here; without the reset the second call
        // could close a descriptor number that has since been given to another file.
        m_fd = -1;
    }

    Member m_member;
    const ProgressHandler& m_progress;
    WriteFailure& m_failure;
    int m_fd = -1;
    zip_error_t m_error;
};

// Frees the archive without writing it, for each way out before zip_close has succeeded.
struct DiscardArchive {
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};

// Registers the member for zip_close, which does the reading and compressing. Ownership moves in
// two steps: the state passes to the source, then the source to the archive.
void addMember(zip_t* archive, const Member& member, const ProgressHandler& progress, const QString& path,
               WriteFailure& failure)
{
    ZipError error;
    auto state = std::make_unique<MemberSource>(member, progress, failure);
    zip_source_t* source = zip_source_function_create(&MemberSource::callback, state.get(), error.get());
    if (!source)
        error.raise(path);
    // The source owns the state from here on and frees it with ZIP_SOURCE_FREE.
    state.release();
    const QByteArray name = member.memberName.toUtf8();
    // With ZIP_FL_OVERWRITE, a name already in the archive has its entry replaced instead of
    // causing an error.
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive takes the source over just on success, so here it is still ours; freeing it
        // deletes the state too.
        zip_source_free(source);
        raiseFrom(archive, path);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) != 0)
        raiseFrom(archive, path);
}

// The name the archive is built under, and the names of leftovers of an
// earlier write that was cut off (libzip adds six characters of its own).
QString temporaryPathFor(const QString& path)
{
    return path + QStringLiteral(".novo");
}

// For "a.zip" this removes "a.zip.novo" and names like "a.zip.novo.Xy12Z9": the prefix, a dot and
// six characters, hence size + 7. "a.zip.novo.backup1" is one character longer and stays.
void removeLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QString prefix = temporaryPathFor(target.fileName());
    QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (name == prefix || (name.size() == prefix.size() + 7 && name.at(prefix.size()) == u'.'))
            folder.remove(name);
    }
}

} // namespace

int writeArchive(const QString& path, const std::vector<Member>& members, const ProgressHandler& progress)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        raiseSystem(path, ENOENT);
    removeLeftovers(path);

    const QString temporary = temporaryPathFor(path);
    int code = 0;
    std::unique_ptr<zip_t, DiscardArchive> archive(
        zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        ZipError(code).raise(path);
    WriteFailure failure;
    for (const Member& member : members)
        addMember(archive.get(), member, progress, path, failure);

    // libzip compresses every member here, writing a file of its own beside
    // the temporary one and renaming it over that.
    if (zip_close(archive.get()) != 0) {
        // After a failed zip_close the archive is still ours, so its error can be read. A
        // handler's error goes first, since libzip knows it just as an internal one.
        try {
            if (failure.handlerError)
                std::rethrow_exception(failure.handlerError);
            raiseFrom(archive.get(), failure.source.isEmpty() ? path : failure.source);
        } catch (...) {
            // The archive is discarded before its files are removed; the exception in flight
            // already holds copies of the texts it needs.
            archive.reset();
            removeLeftovers(path);
            throw;
        }
    }
    // A successful zip_close has freed the archive, so the deleter must not run on it again.
    archive.release();
    if (progress)
        progress(Progress::BatchEnded, {}, 0);
    if (members.empty())
        return 0; // libzip writes no file for an archive without entries

    try {
        // The data has to be on the disk before the rename, or a power cut could leave `path`
        // naming an incomplete file.
        syncPath(temporary, O_RDONLY);
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
            raiseSystem(path, errno);
        syncFolderOf(path);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    return static_cast<int>(members.size());
}

void ZipReader::Discard::operator()(zip* archive) const noexcept
{
    zip_discard(archive);
}

ZipReader::ZipReader(const QString& path) : m_path(path)
{
    int code = 0;
    // ZIP_CHECKCONS adds consistency checks, so an archive whose records contradict each other is
    // refused at opening.
    m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!m_zip)
        ZipError(code).raise(path);
}

ZipReader::~ZipReader() = default;

int ZipReader::entryCount() const
{
    return static_cast<int>(zip_get_num_entries(m_zip.get(), 0));
}

QString ZipReader::storedName(int index) const
{
    // libzip returns the name as UTF-8 here even when it was stored in the older CP437, so
    // fromUtf8 fits both. An index out of range gives null and ends in an ArchiveError.
    const char* name = zip_get_name(m_zip.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
    if (!name)
        raiseFrom(m_zip.get(), m_path);
    return QString::fromUtf8(name);
}

// The member is opened before the target, so a member that cannot be opened leaves an existing
// target untouched. After a later failure the target holds what was written up to then.
void ZipReader::extract(int index, const QString& target) const
{
    struct CloseFile {
        void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
    };
    const std::unique_ptr<zip_file_t, CloseFile> member(zip_fopen_index(m_zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!member)
        raiseFrom(m_zip.get(), m_path);

    const FileDescriptor out(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.get() < 0)
        raiseSystem(target, errno);
    char buffer[64 * 1024];
    for (;;) {
        // libzip checks the member's CRC when it reaches its end.
        const zip_int64_t read = zip_fread(member.get(), buffer, sizeof buffer);
        if (read < 0) {
            zip_error_t* error = zip_file_get_error(member.get());
            throw ArchiveError(m_path, QString::fromLocal8Bit(zip_error_strerror(error)));
        }
        if (read == 0)
            break;
        // write may take less than it is offered: if it takes 40000 of 65536 bytes, the next call
        // offers the other 25536.
        for (zip_int64_t written = 0; written < read;) {
            const ssize_t n = ::write(out.get(), buffer + written, static_cast<size_t>(read - written));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                raiseSystem(target, errno);
            }
            written += n;
        }
    }
    // Write errors that the system has held back come out here, where they can still be reported;
    // the destructor ignores the result of close.
    if (::fsync(out.get()) != 0)
        raiseSystem(target, errno);
}

} // namespace archive
