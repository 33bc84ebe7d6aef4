#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct zip;

namespace archive {

// What a write reports while it compresses: the start of each member (with
// its name and size), progress within a member, and the end of the batch.
enum class Progress { FileStarted, FileProgress, BatchEnded };
using ProgressHandler = std::function<void(Progress kind, const QString& memberName, qint64 size)>;

// A file to put into an archive under `memberName`, read from `sourcePath`.
struct Member {
    QString memberName;
    QString sourcePath;
};

// Writes a fresh archive at `path`, deflated at level 9, one entry per
// member. It is built under a temporary name in the same folder, synced to
// the disk, renamed over `path` and the folder synced, so an archive already
// at `path` stays whole until the new one is complete. Returns the number of
// members written. Throws ArchiveError, and then `path` is as it was; the
// error names the member's source file when that could not be read. An
// error that `progress` throws ends the write the same way and reaches the
// caller as it was thrown.
int writeArchive(const QString& path, const std::vector<Member>& members, const ProgressHandler& progress);

// An existing archive opened for reading.
class ZipReader {
public:
    // Throws ArchiveError when the file is missing or is not a readable archive.
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    int entryCount() const;
    // The member's name as stored, folders included.
    QString storedName(int index) const;
    // Writes the member's contents to `target` (made or replaced), checks its
    // CRC and syncs the file; throws ArchiveError on any failure.
    void extract(int index, const QString& target) const;

private:
    struct Discard {
        void operator()(zip* archive) const noexcept;
    };
    QString m_path;
    std::unique_ptr<zip, Discard> m_zip;
};

} // namespace archive
