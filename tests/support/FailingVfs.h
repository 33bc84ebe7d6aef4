#pragma once

#include <QString>

#include <memory>

struct sqlite3_vfs;

namespace testsupport {

// A SQLite VFS that stands in for the default one while it lives and passes
// everything on to it, except what a test makes fail: writes or syncs of a
// file (a full disk, a failing device) or its opening. A file is named by
// the end of its path: "Livro.DB" is the table file, "Livro.DB-journal" its
// journal; a name ending in '*' stands for any file whose path holds the
// rest ("-mj*": a super-journal, named at random).
class FailingVfs {
public:
    enum class Operation { Write, Sync, Open };

    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    // From the `nth` such operation on (1: the next one) on a file whose
    // path ends with `fileSuffix`, each one fails with `code` (SQLITE_FULL,
    // SQLITE_IOERR_WRITE...).
    void fail(Operation operation, const QString& fileSuffix, int nth, int code);
    // Every operation succeeds again.
    void heal();
    // How many operations of the kind reached a file with that suffix.
    int seen(Operation operation, const QString& fileSuffix) const;

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace testsupport
