/*
 * Runs four modal search dialogs, two over the borrower and book tables and two over the loan
 * table, and checks which index and record a search leaves behind. A fresh data folder, data
 * module and set of dialogs are built before a test and dropped after it. The module is reached
 * through the global DataModulo, so results are read from its tables and not from the dialogs.
 * Since exec() blocks, the typing and clicking are queued on a timer before it is called.
 */
#include "DataFolder.h"

#include <TestApplication.h>

#include <dbwidgets/ComboEdit.h>
#include <records/BuscaCliente.h>
#include <records/BuscaCliente2.h>
#include <records/BuscaTitulo.h>
#include <records/BuscaTitulo2.h>

#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using datafolder::record;

// Books in title order: Dom Casmurro, Iracema, Vidas Secas; borrowers by
// name: Ana Souza, Bruno Lima, Carla Dias; loans by name: Ana, Bruno; by
// title: Iracema, Vidas Secas.
QList<QVariantList> loans()
{
    // The two orders are opposite on purpose: by name Ana's loan comes first, by title Bruno's
    // does (Iracema before Vidas Secas). A search that used the wrong index would stop on the
    // other loan.
    return {record(QStringLiteral("Retirada"),
                   {{QStringLiteral("Clivro"), QStringLiteral("1")}, {QStringLiteral("CCliente"), QStringLiteral("2")},
                    {QStringLiteral("Retirada"), true}, {QStringLiteral("Titulo"), QStringLiteral("Vidas Secas")},
                    {QStringLiteral("Nome"), QStringLiteral("Ana Souza")}}),
            record(QStringLiteral("Retirada"),
                   {{QStringLiteral("Clivro"), QStringLiteral("3")}, {QStringLiteral("CCliente"), QStringLiteral("3")},
                    {QStringLiteral("Retirada"), true}, {QStringLiteral("Titulo"), QStringLiteral("Iracema")},
                    {QStringLiteral("Nome"), QStringLiteral("Bruno Lima")}})};
}

// Types into the dialog shown modally, then presses its button.
void search(LookupDialog& dialog, const QString& text)
{
    // Queued before exec() and run by the dialog's own event loop. The text is copied into the
    // lambda; the dialog can be held by reference because exec() returns after the click.
    QTimer::singleShot(0, &dialog, [&dialog, text] {
        dialog.ComboEdit1->setText(text);
        dialog.ComboEdit1->button()->click();
    });
    dialog.exec();
}

} // namespace

class LookupDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void search_data();
    void search();
    void textKeptForTheNextShowing();
    void enterAndEscapeDoNothing();
    void closeRequestCancelsWithoutSearching_data();
    void closeRequestCancelsWithoutSearching();
    void failedSearchLeavesTheDialogOpen();
    void loanSearchesChangeTheLoanOrder();

private:
    // Declared so that what is used comes before what uses it: destruction in reverse order drops
    // the dialogs first and the folder last, as cleanup() does by hand.
    std::unique_ptr<datafolder::DataFolder> m_folder;
    std::unique_ptr<TDataModulo> m_module;
    std::unique_ptr<TBuscaClienteForm> m_borrower;
    std::unique_ptr<TBuscaTituloForm> m_book;
    std::unique_ptr<TBuscaCliente2Form> m_loanByName;
    std::unique_ptr<TBuscaTitulo2Form> m_loanByTitle;
};

void LookupDialogsTest::init()
{
    m_folder = std::make_unique<datafolder::DataFolder>(QStringList{QStringLiteral("Retirada")});
    // The loans have to be on disk before makeModule(), since the tests use the module's tables
    // without opening them first.
    m_folder->files.create(QStringLiteral("Retirada.DB"), tables::mainTable(QStringLiteral("Retirada")).schema, loans());
    m_module = m_folder->makeModule();
    // A plain pointer to what m_module owns; it is set before the dialogs are made and cleared
    // before the module goes.
    DataModulo = m_module.get();
    m_borrower = std::make_unique<TBuscaClienteForm>();
    m_book = std::make_unique<TBuscaTituloForm>();
    m_loanByName = std::make_unique<TBuscaCliente2Form>();
    m_loanByTitle = std::make_unique<TBuscaTitulo2Form>();
}

void LookupDialogsTest::cleanup()
{
    // The dialogs go while the module still exists, the global is cleared before it could dangle,
    // and the folder goes last because the module's tables work on its files.
    m_borrower.reset();
    m_book.reset();
    m_loanByName.reset();
    m_loanByTitle.reset();
    DataModulo = nullptr;
    m_module.reset();
    m_folder.reset();
}

void LookupDialogsTest::layout_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The number is the place in the dialogs array of layout(), so both must change together. Two
    // captions occur twice; the object name tells those dialogs apart.
    QTest::newRow("borrower") << 0 << "BuscaClienteForm" << "Busca Cliente";
    QTest::newRow("book") << 1 << "BuscaTituloForm" << "Busca Livro";
    QTest::newRow("loan by name") << 2 << "BuscaCliente2Form" << "Busca Cliente";
    QTest::newRow("loan by title") << 3 << "BuscaTitulo2Form" << "Busca Livro";
}

void LookupDialogsTest::layout()
{
    QFETCH(int, which);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    const LookupDialog* dialogs[] = {m_borrower.get(), m_book.get(), m_loanByName.get(), m_loanByTitle.get()};
    const LookupDialog& dialog = *dialogs[which];
    QCOMPARE(dialog.objectName(), name);
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.size(), QSize(259, 43));
    // The mask joins both flags, so either one being set fails the check.
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)));
    QCOMPARE(dialog.ComboEdit1->objectName(), QStringLiteral("ComboEdit1"));
    QCOMPARE(dialog.ComboEdit1->geometry(), QRect(25, 11, 209, 21));
    QCOMPARE(dialog.ComboEdit1->maxLength(), 40);
    QCOMPARE(dialog.ComboEdit1->toolTip(), QStringLiteral("Digite o título ou parte dele"));
    QCOMPARE(dialog.ComboEdit1->buttonHint(), QStringLiteral("Digite o título ou parte dele"));
    QVERIFY(!dialog.ComboEdit1->glyph().isNull());
}

void LookupDialogsTest::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    // A search goes to the first title not before the typed text, ignoring case. "E" sorts after
    // Dom Casmurro and before Iracema, so it gives Iracema; "Zzz" has nothing after it and falls
    // back to the last title.
    QTest::newRow("beginning of a title") << "Ira" << "Iracema";
    QTest::newRow("small letters") << "vidas" << "Vidas Secas";
    QTest::newRow("empty: the first") << "" << "Dom Casmurro";
    QTest::newRow("no title begins so: the next") << "E" << "Iracema";
    QTest::newRow("past every title: the last") << "Zzz" << "Vidas Secas";
}

void LookupDialogsTest::search()
{
    QFETCH(QString, typed);
    QFETCH(QString, title);
    // Starts from the code index, so that finding ititulo afterwards proves the search switched
    // it.
    DataModulo->Livro.setIndexName(QStringLiteral("icodigo"));
    ::search(*m_book, typed);
    QVERIFY(!m_book->isVisible());
    // A search also ends with Rejected, so the result can't tell it from a cancel; the index and
    // record do.
    QCOMPARE(m_book->result(), int(QDialog::Rejected));
    QCOMPARE(DataModulo->Livro.indexName(), QStringLiteral("ititulo"));
    QCOMPARE(DataModulo->LivroTtulo.asString(), title);
}

void LookupDialogsTest::textKeptForTheNextShowing()
{
    ::search(*m_borrower, QStringLiteral("Br"));
    QCOMPARE(DataModulo->ClienteNome.asString(), QStringLiteral("Bruno Lima"));
    QString shown;
    // The second showing sets no text: it reads what the first one left, then clicks to let exec()
    // return.
    QTimer::singleShot(0, m_borrower.get(), [&] {
        shown = m_borrower->ComboEdit1->text();
        m_borrower->ComboEdit1->button()->click();
    });
    m_borrower->exec();
    QCOMPARE(shown, QStringLiteral("Br"));
}

void LookupDialogsTest::enterAndEscapeDoNothing()
{
    bool stillOpen = false;
    QTimer::singleShot(0, m_book.get(), [&] {
        // A plain QDialog may close on either key, so the visibility is noted right after them,
        // before Alt+Down presses the edit's button and ends the dialog.
        QTest::keyClick(m_book->ComboEdit1, Qt::Key_Return);
        QTest::keyClick(m_book->ComboEdit1, Qt::Key_Escape);
        stillOpen = m_book->isVisible();
        QTest::keyClick(m_book->ComboEdit1, Qt::Key_Down, Qt::AltModifier);
    });
    // Starts on Vidas Secas. The empty text finds the first title, so ending on Dom Casmurro shows
    // that Alt+Down searched and did not just close.
    DataModulo->Livro.last();
    m_book->exec();
    QVERIFY(stillOpen);
    QCOMPARE(DataModulo->LivroTtulo.asString(), QStringLiteral("Dom Casmurro"));
}

void LookupDialogsTest::closeRequestCancelsWithoutSearching_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("tableClosed");
    QTest::addColumn<QString>("otherIndex"); // not the dialog's own
    QTest::newRow("borrower") << 0 << false << "iCcodigo";
    QTest::newRow("book") << 1 << false << "icodigo";
    QTest::newRow("loan by name") << 2 << false << "ititulo";
    QTest::newRow("loan by title, its table closed") << 3 << true << "inome";
    QTest::newRow("borrower, its table closed") << 0 << true << "iCcodigo";
}

// The window system's close box and Alt+F4 ask the dialog to close: it
// closes as Cancel, the text stays, and the table keeps its index and record,
// also when every search would fail.
void LookupDialogsTest::closeRequestCancelsWithoutSearching()
{
    QFETCH(int, which);
    QFETCH(bool, tableClosed);
    QFETCH(QString, otherIndex);
    LookupDialog* dialogs[] = {m_borrower.get(), m_book.get(), m_loanByName.get(), m_loanByTitle.get()};
    // Runs parallel to the dialogs above it; the two loan dialogs share one table.
    dataset::Table* tables[] = {&DataModulo->Cliente, &DataModulo->Livro, &DataModulo->Retirada, &DataModulo->Retirada};
    LookupDialog& dialog = *dialogs[which];
    dataset::Table& table = *tables[which];
    // A foreign index and the last record make a stray search for "B" show up as a changed index
    // or position.
    table.setIndexName(otherIndex);
    table.last();
    const QVariantList before = table.active() ? QVariantList{table.fields()[0]->value()} : QVariantList{};
    if (tableClosed)
        table.close();
    bool closedByRequest = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.ComboEdit1->setText(QStringLiteral("B"));
        closedByRequest = dialog.close();
    });
    // A fallback for an open table: if the close request were refused, the click would end exec()
    // and the test would fail instead of hanging. The dialog is the timer's context, so destroying
    // it in cleanup() drops a timer still pending.
    QTimer::singleShot(5000, &dialog, [&] { dialog.ComboEdit1->button()->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(closedByRequest);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.ComboEdit1->text(), QStringLiteral("B"));
    // With the table closed, a search would have left an error here.
    QVERIFY(testsupport::TestApplication::instance().takeErrors().isEmpty());
    if (tableClosed)
        table.open();
    QCOMPARE(table.indexName(), otherIndex);
    // The record is compared just where the table stayed open, as reopening may move it.
    if (!tableClosed)
        QCOMPARE(QVariantList{table.fields()[0]->value()}, before);
}

void LookupDialogsTest::failedSearchLeavesTheDialogOpen()
{
    // With its table closed the first click fails and must leave the dialog up. Reopening the
    // table inside the same callback lets the second click succeed and end exec().
    DataModulo->Cliente.close();
    bool stillOpen = false;
    QTimer::singleShot(0, m_borrower.get(), [&] {
        m_borrower->ComboEdit1->button()->click();
        stillOpen = m_borrower->isVisible();
        DataModulo->Cliente.open();
        m_borrower->ComboEdit1->button()->click();
    });
    m_borrower->exec();
    QVERIFY(stillOpen);
    QCOMPARE(testsupport::TestApplication::instance().takeErrors().size(), 1);
}

void LookupDialogsTest::loanSearchesChangeTheLoanOrder()
{
    dataset::Table& loans = DataModulo->Retirada;
    ::search(*m_loanByTitle, QStringLiteral("I"));
    // "I" finds Iracema, which is Bruno's loan. Stepping to Vidas Secas then proves the order and
    // not just the index name; the search by name below is checked the same way, from Ana to
    // Bruno.
    QCOMPARE(loans.indexName(), QStringLiteral("ititulo"));
    QCOMPARE(DataModulo->RetiradaNome.asString(), QStringLiteral("Bruno Lima"));
    loans.next();
    QCOMPARE(DataModulo->RetiradaTitulo.asString(), QStringLiteral("Vidas Secas"));
    ::search(*m_loanByName, QStringLiteral("ana"));
    QCOMPARE(loans.indexName(), QStringLiteral("inome"));
    QCOMPARE(DataModulo->RetiradaNome.asString(), QStringLiteral("Ana Souza"));
    loans.next();
    QCOMPARE(DataModulo->RetiradaNome.asString(), QStringLiteral("Bruno Lima"));
}

TOMARIL_TEST_MAIN(LookupDialogsTest)
#include "tst_lookupdialogs.moc"
