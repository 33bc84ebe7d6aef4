#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;

namespace help {

// A small top-level window that shows an HTML help file; each owner has one,
// reused on every request.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // Looks `fileName` up in `directories` and shows it at its contents in
    // the help window of `owner`, which is created the first time. When the
    // file is not found the window itself says so.
    static HelpWindow& showContents(QWidget& owner, const QString& fileName, const QStringList& directories);

    // The file shown; empty while the window tells that it found none.
    QString filePath() const { return m_filePath; }

private:
    explicit HelpWindow(QWidget& owner);
    void openContents(const QString& fileName, const QStringList& directories);
    void showNotFound(const QString& fileName, const QStringList& directories);

    QTextBrowser* m_browser;
    QString m_filePath;
};

} // namespace help
