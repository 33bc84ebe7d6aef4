/*
 * Shows a help file in a separate window, or a message with the folders searched when it is not
 * found. Each request reuses or creates the owner's window, looks the file up anew, loads it and
 * brings the window to the front.
 */
#include "HelpWindow.h"

#include "HelpFiles.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace help {

HelpWindow& HelpWindow::showContents(QWidget& owner, const QString& fileName, const QStringList& directories)
{
    // Only direct children count, so the help window of a widget nested in the owner is not taken
    // for its own. A closed window is merely hidden and is found here again.
    auto* window = owner.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new HelpWindow(owner);
    window->openContents(fileName, directories);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

HelpWindow::HelpWindow(QWidget& owner)
    : QWidget(&owner, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ajuda"));
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 560);
}

void HelpWindow::openContents(const QString& fileName, const QStringList& directories)
{
    m_filePath = locate(fileName, directories);
    if (m_filePath.isEmpty()) {
        showNotFound(fileName, directories);
        return;
    }
    // A source without a fragment shows the top of the file, where the contents are.
    m_browser->setSource(QUrl::fromLocalFile(m_filePath), QTextDocument::HtmlResource);
    // Back must not lead to a page from an earlier request.
    m_browser->clearHistory();
}

void HelpWindow::showNotFound(const QString& fileName, const QStringList& directories)
{
    QString folders;
    for (const QString& directory : directories)
        folders += QStringLiteral("<li>%1</li>").arg(directory.toHtmlEscaped());
    // Names and paths are escaped, as a & or < in them would be read as markup. Passing both texts
    // in one arg() call keeps a %2 within the file name from being replaced.
    m_browser->setHtml(QStringLiteral("<h2>Ajuda não encontrada</h2>"
                                      "<p>O arquivo de ajuda <b>%1</b> não foi encontrado.</p>"
                                      "<p>Ele foi procurado nestas pastas:</p><ul>%2</ul>")
                           .arg(fileName.toHtmlEscaped(), folders));
}

} // namespace help
