/*
 * Tests HelpWindow::showContents, which takes an owner widget, a help file's name and the folders
 * to search, and returns the window that shows the text. Some tests write small HTML files into a
 * temporary folder and check the path, the reuse of the window and the text for a missing file.
 * The others load the program's real help file through showProgramHelp and examine its links and
 * headings in the browser's document. The window is a child of its owner, so the owner must
 * outlive every use of the returned reference.
 */
#include <BoxAnswerer.h>
#include <TestApplication.h>

#include <help/HelpWindow.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWidget>

using help::HelpWindow;

class HelpWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensTheFileAtItsContents();
    void oneWindowPerOwner();
    void saysSoWhenTheFileIsMissing();
    void showsTheFileOnceItIsThere();
    void followsLinksAndReopensAtTheContents();
    void everyLinkOfTheHelpFileLeadsToATopic();
    void theHelpFileHasATopicForEveryWindow_data();
    void theHelpFileHasATopicForEveryWindow();

private:
    static QTextBrowser& browserOf(HelpWindow& window);
    static void write(const QString& path, const QByteArray& html);
    // The program's own help file, which the build puts beside this test.
    static HelpWindow& showProgramHelp(QWidget& owner);
};

QTextBrowser& HelpWindowTest::browserOf(HelpWindow& window)
{
    // The browser is found by its object name, which HelpWindow has to keep for these tests to
    // work.
    auto* browser = window.findChild<QTextBrowser*>(QStringLiteral("HelpBrowser"));
    Q_ASSERT(browser);
    return *browser;
}

void HelpWindowTest::write(const QString& path, const QByteArray& html)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(html);
}

HelpWindow& HelpWindowTest::showProgramHelp(QWidget& owner)
{
    // Only the executable's folder is searched, so an installed copy elsewhere can't stand in for
    // the built file.
    return HelpWindow::showContents(owner, QStringLiteral("tomaril.hlp"), {QCoreApplication::applicationDirPath()});
}

void HelpWindowTest::opensTheFileAtItsContents()
{
    QTemporaryDir dir;
    // The meta tag declares the encoding; the accented words checked below come out right only if
    // it agrees with the bytes written.
    write(dir.filePath(QStringLiteral("guia.hlp")),
          "<html><head><meta charset=\"utf-8\"></head><body><h1>Conteúdo</h1>"
          "<p>Retirada e devolução</p></body></html>");
    QWidget owner;

    HelpWindow& window = HelpWindow::showContents(owner, QStringLiteral("guia.hlp"), {dir.path()});

    QVERIFY(window.isVisible());
    // The window has an owner, yet must be a top-level window and not a widget embedded in it. The
    // owner itself is never shown.
    QVERIFY(window.isWindow());
    QCOMPARE(window.windowTitle(), QStringLiteral("Ajuda"));
    QCOMPARE(window.filePath(), dir.filePath(QStringLiteral("guia.hlp")));
    QVERIFY(browserOf(window).toPlainText().startsWith(QStringLiteral("Conteúdo")));
    QVERIFY(browserOf(window).toPlainText().contains(QStringLiteral("Retirada e devolução")));
}

void HelpWindowTest::oneWindowPerOwner()
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("guia.hlp")), "<p>ajuda</p>");
    QWidget owner;
    QWidget otherOwner;

    HelpWindow& first = HelpWindow::showContents(owner, QStringLiteral("guia.hlp"), {dir.path()});
    // Closing must only hide the window: the next call for the same owner has to return the same
    // object, visible again.
    first.close();
    HelpWindow& again = HelpWindow::showContents(owner, QStringLiteral("guia.hlp"), {dir.path()});
    HelpWindow& other = HelpWindow::showContents(otherOwner, QStringLiteral("guia.hlp"), {dir.path()});

    QCOMPARE(&again, &first);
    QVERIFY(again.isVisible());
    QVERIFY(&other != &first);
    // Two calls for this owner leave a single window; the one for otherOwner is not among its
    // children.
    QCOMPARE(owner.findChildren<HelpWindow*>().size(), 1);
}

void HelpWindowTest::saysSoWhenTheFileIsMissing()
{
    QTemporaryDir dir;
    // The name holds characters that are markup in HTML. It appears unchanged in the plain text
    // only if the message page escapes it.
    const QString oddFolder = dir.filePath(QStringLiteral("pasta <b> & c"));
    QVERIFY(QDir().mkpath(oddFolder));
    testsupport::BoxAnswerer boxes;
    QWidget owner;

    HelpWindow& window = HelpWindow::showContents(owner, QStringLiteral("tomaril.hlp"), {dir.path(), oddFolder});

    QVERIFY(window.isVisible());
    QVERIFY(window.filePath().isEmpty());
    const QString text = browserOf(window).toPlainText();
    QVERIFY(text.contains(QStringLiteral("Ajuda não encontrada")));
    QVERIFY(text.contains(QStringLiteral("O arquivo de ajuda tomaril.hlp não foi encontrado.")));
    QVERIFY(text.contains(dir.path()));
    QVERIFY(text.contains(oddFolder));
    // The missing file is reported in the window alone: no message box appears and no error is
    // recorded.
    QVERIFY(boxes.takeSeen().isEmpty());
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList());
}

void HelpWindowTest::showsTheFileOnceItIsThere()
{
    QTemporaryDir dir;
    QWidget owner;
    HelpWindow::showContents(owner, QStringLiteral("guia.hlp"), {dir.path()});
    // The file is written after the first call has already failed to find it, so the second call
    // must search again instead of keeping the old answer.
    write(dir.filePath(QStringLiteral("guia.hlp")), "<p>Instalada depois</p>");

    HelpWindow& window = HelpWindow::showContents(owner, QStringLiteral("guia.hlp"), {dir.path()});

    QCOMPARE(window.filePath(), dir.filePath(QStringLiteral("guia.hlp")));
    QCOMPARE(browserOf(window).toPlainText(), QStringLiteral("Instalada depois"));
}

void HelpWindowTest::followsLinksAndReopensAtTheContents()
{
    QWidget owner;
    HelpWindow& window = showProgramHelp(owner);
    // Scroll positions and key presses depend on a window that is laid out and exposed, so the
    // wait comes first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextBrowser& browser = browserOf(window);
    QCOMPARE(browser.verticalScrollBar()->value(), 0);

    // Tab selects the first link of the contents; Enter follows it.
    browser.setFocus();
    QTest::keyClick(&browser, Qt::Key_Tab);
    QTest::keyClick(&browser, Qt::Key_Return);
    QCOMPARE(browser.source().fragment(), QStringLiteral("inicio"));
    // This holds only while the topic lies far enough down for the browser to scroll to it.
    QVERIFY(browser.verticalScrollBar()->value() > 0);

    // The same owner gets the same window back, so `browser` still refers to the widget being
    // shown.
    showProgramHelp(owner);
    QVERIFY(!browser.source().hasFragment());
    QCOMPARE(browser.verticalScrollBar()->value(), 0);
}

void HelpWindowTest::everyLinkOfTheHelpFileLeadsToATopic()
{
    QWidget owner;
    HelpWindow& window = showProgramHelp(owner);
    QVERIFY(!window.filePath().isEmpty());

    QSet<QString> anchors;
    QSet<QString> targets;
    const QTextDocument& document = *browserOf(window).document();
    // A block is a paragraph and a fragment is a run of text in one format. Anchor names and link
    // targets are stored in the character format, so visiting each fragment finds them all.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            for (const QString& name : format.anchorNames())
                anchors << name;
            const QString href = format.anchorHref();
            if (!href.isEmpty()) {
                // Only links within the file are accepted; "#inicio" is stored as "inicio", in the
                // same form as the anchor names.
                QVERIFY2(href.startsWith(u'#'), qPrintable(href));
                targets << href.mid(1);
            }
        }
    }
    // Guards the loops below, which would pass without checking anything if the document were
    // empty.
    QVERIFY(anchors.size() >= 18);
    for (const QString& target : targets)
        QVERIFY2(anchors.contains(target), qPrintable(target));
    // Every topic can be reached from the contents.
    anchors.remove(QStringLiteral("conteudo"));
    // "conteudo" is taken out beforehand because it is the starting point and needs no link to it.
    for (const QString& anchor : anchors)
        QVERIFY2(targets.contains(anchor), qPrintable(anchor));
}

void HelpWindowTest::theHelpFileHasATopicForEveryWindow_data()
{
    QTest::addColumn<QString>("caption");
    // The caption is also the name of the data row, so a failure tells which window has no topic.
    for (const char* caption : {"janela principal", "Biblioteca", "Clientes", "Autores", "Estilos", "Livros",
                                "Retirada", "Retorno", "Busca Cliente", "Busca Livro", "Pesquisa Selecionada",
                                "Pesquisa por Comentário", "relatórios", "Backup", "Restore", "Reinicializa", "Sobre"})
        QTest::newRow(caption) << QString::fromUtf8(caption);
}

void HelpWindowTest::theHelpFileHasATopicForEveryWindow()
{
    QFETCH(QString, caption);
    QWidget owner;
    // The document belongs to a window under `owner`, which is why the owner is a named local and
    // not a temporary.
    const QTextDocument& document = *browserOf(showProgramHelp(owner)).document();
    bool found = false;
    // The search stops at the first second-level heading that contains the caption, in either
    // case. As a part of the heading is enough, one heading can serve several captions.
    for (QTextBlock block = document.begin(); block.isValid() && !found; block = block.next())
        found = block.blockFormat().headingLevel() == 2 && block.text().contains(caption, Qt::CaseInsensitive);
    QVERIFY(found);
}

TOMARIL_TEST_MAIN(HelpWindowTest)
#include "tst_help_window.moc"
