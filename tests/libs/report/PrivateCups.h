/*
 * Runs a separate cupsd so that tests can print through real CUPS and read the result from a file.
 * The constructor makes the folders, writes the configuration and then starts the daemon; the
 * destructor stops it before the temporary folder goes. A daemon that fails to start is not
 * reported by the constructor: running() tells, and errorLog() helps to find the cause.
 */
#pragma once

// A CUPS server of the test's own: a socket under a temporary folder, one
// default queue that writes what it prints to a PDF file there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace reporttest {

class PrivateCups {
public:
    static constexpr const char* queue = "Tomaril_PDF";

    PrivateCups()
    {
        const QString root = m_dir.path();
        // QTemporaryDir creates a folder that only its owner can enter. Processes under another
        // account need these rights to reach the files below.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* folder : {"spool", "cache", "state", "log", "tmp", "ppd", "out"})
            QDir(root).mkdir(QLatin1String(folder));
        // 0x7777 is Qt's own flag layout, not an octal mode: one hex digit each for owner, user,
        // group and others, all with read, write and execute.
        for (const char* open : {"tmp", "out"})
            QFile::setPermissions(QDir(root).filePath(QLatin1String(open)), QFileDevice::Permissions(0x7777));
        write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n"
                                                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                                .arg(socket()));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                             "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                             "FileDevice Yes\n")
                  .arg(root));
        write(QStringLiteral("printers.conf"),
              QStringLiteral("<DefaultPrinter %1>\nInfo Impressora de teste\nDeviceURI file://%2\nState Idle\n"
                             "Accepting Yes\nShared No\n</DefaultPrinter>\n")
                  .arg(QLatin1String(queue), output()));
        // CUPS looks for a queue's PPD under the queue's name, so the copy is renamed to match,
        // and it must be there before the daemon starts.
        QFile::copy(QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"),
                    QDir(root).filePath(QStringLiteral("ppd/%1.ppd").arg(QLatin1String(queue))));
        m_daemon.setProcessChannelMode(QProcess::ForwardedChannels);
        // -f keeps cupsd in the foreground. Otherwise it would detach, and m_daemon could neither
        // watch nor stop it.
        m_daemon.start(QStringLiteral("/usr/sbin/cupsd"),
                       {QStringLiteral("-f"), QStringLiteral("-c"), QDir(root).filePath(QStringLiteral("cupsd.conf")),
                        QStringLiteral("-s"), QDir(root).filePath(QStringLiteral("cups-files.conf"))});
        m_daemon.waitForStarted();
        // Started does not yet mean listening, so wait for the socket file, at most 100 * 50 ms =
        // 5 seconds.
        for (int i = 0; i < 100 && !QFileInfo::exists(socket()); ++i)
            QThread::msleep(50);
    }

    ~PrivateCups()
    {
        // Ask first and kill after ten seconds. The last wait makes sure the process is gone
        // before m_dir, destroyed after m_daemon, deletes its files.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }

    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool running() const { return m_daemon.state() == QProcess::Running && QFileInfo::exists(socket()); }
    QString socket() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    // Where the queue writes each job (the next job replaces the last).
    QString output() const { return m_dir.filePath(QStringLiteral("out/printed.pdf")); }
    QString errorLog() const
    {
        // A log that can't be opened gives an empty string, the same as an empty log.
        QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    void write(const QString& name, const QString& text) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(name));
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
};

} // namespace reporttest
