// The rules bound to the tables: the loan bookkeeping and the delete
// confirmations, driven through the real message boxes.
#include "DataFolder.h"

#include <BoxAnswerer.h>
#include <FailingVfs.h>
#include <TestApplication.h>

#include <data/DataModuloForm.h>

#include <dataset/Errors.h>
#include <dataset/Filter.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

using datafolder::DataFolder;
using testsupport::BoxAnswerer;

Q_DECLARE_METATYPE(BoxAnswerer::Answer)

namespace {

// What the loan window leaves behind before Post: a new loan with its keys
// and dates, and (with `pick`) the book and borrower tables moved onto them.
void enterLoan(TDataModulo& module, const QString& book, const QString& borrower, bool pick = true)
{
    // The codes go in as text, just as a user's entry would, so that tests can pass codes such as
    // "01" or "x1". The fixed dates and value set below are the ones loanRecord expects. The loan
    // is left unposted, for the caller to post.
    module.Retirada.insert();
    module.RetiradaClivro.setValue(book);
    module.RetiradaCCliente.setValue(borrower);
    module.RetiradaDataRetirada.setValue(QDate(2024, 3, 1));
    module.RetiradaDataEntrega.setValue(QDate(2024, 3, 15));
    module.RetiradaValor.setValue(2.5);
    // Without the pick both tables stay where they are, which also lets a test enter a loan while
    // one of them is closed or filtered.
    if (pick) {
        module.Livro.locate(QStringLiteral("Codigo"), book);
        module.Cliente.locate(QStringLiteral("Ccodigo"), borrower);
    }
}

// The return of a loan: the loan goes, the book is found and no longer on loan.
void returnLoan(TDataModulo& module, const QString& book)
{
    // A failed QVERIFY returns from this helper alone; the calling test runs on with the failure
    // recorded.
    QVERIFY(module.Retirada.locate(QStringLiteral("Clivro"), book));
    module.Retirada.remove();
    QVERIFY(module.Livro.locate(QStringLiteral("Codigo"), book.toInt()));
    // Just the mark is cleared. The counter keeps its value, since it counts loans over time and
    // not books now out.
    module.Livro.edit();
    module.LivroRetirada.setValue(false);
    module.Livro.post();
}

// The defaults stand for a record that was not found, so a missing record reads like one that was
// not lent and has no count.
struct Counted {
    bool onLoan = false;
    int bookCount = 0;
    int borrowerCount = 0;
};

// Reads through the module's own tables and moves both of them. Moving a table posts what is
// pending in it, so a test that cares about a pending record has to look at it before calling
// this.
Counted countsOf(TDataModulo& module, int book, int borrower)
{
    Counted counted;
    if (module.Livro.locate(QStringLiteral("Codigo"), book)) {
        counted.onLoan = module.LivroRetirada.asBoolean();
        counted.bookCount = module.LivroContador.asInteger();
    }
    if (module.Cliente.locate(QStringLiteral("Ccodigo"), borrower))
        counted.borrowerCount = module.ClienteContador.asInteger();
    return counted;
}

// With any number of loans other than one it returns a text such as "0 loans" or "2 loans", so the
// comparison in the test fails with a message that tells what was found.
QString storedLoan(const DataFolder& folder)
{
    const QStringList loans = folder.contents(QStringLiteral("Retirada.DB"));
    return loans.size() == 1 ? loans.first() : QStringLiteral("%1 loans").arg(loans.size());
}

// Builds the text that DataFolder gives for a stored loan, with the dates and value from
// enterLoan: 2024-03-01 becomes 01/03/2024 and 2.5 becomes 2,5. Retirada=True is written by the
// posting, not by enterLoan. The one call to arg() fills all four places at once, so a percent
// sign in a title is not taken for another place.
QString loanRecord(const char* borrower, const char* book, const char* title, const char* name)
{
    return QStringLiteral("CCliente=%1|Cautor=(blank)|Clivro=%2|DataRetirada=01/03/2024|DataEntrega=15/03/2024|"
                          "Valor=2,5|Retirada=True|Titulo=%3|Nome=%4")
        .arg(QString::fromUtf8(borrower), QString::fromUtf8(book), QString::fromUtf8(title), QString::fromUtf8(name));
}

// How many descriptors of this process are open on the file.
int handlesOn(const QString& path)
{
    // The links in /proc hold resolved paths, so the path is resolved as well before comparing.
    // The file has to exist, as canonicalFilePath gives an empty string otherwise.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // Each entry is a link named after a descriptor number. QDir::System keeps links in the list
    // whose target is no ordinary file, such as sockets and pipes; they simply do not match.
    for (const QFileInfo& entry : descriptors.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (entry.symLinkTarget() == target)
            ++count;
    return count;
}

} // namespace

// Each test has its own DataFolder and a module on it, and most enter a loan with enterLoan and
// then post Retirada. Results are checked from two sides: through the module's tables, for states
// and field values, and through the folder, for what was really stored. Tests with two modules on
// one folder stand for two running copies of the program.
class TableRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void loanCountsBlankCountersAsZero();
    void secondLoanAfterReturnCountsTwo();
    void titleAndNameAreCopiedWhenPosting();
    void bookkeepingWorksOnTheRecordsTheLoanNames_data();
    void bookkeepingWorksOnTheRecordsTheLoanNames();
    void pendingEditOfTheNamedBookIsJoined();
    void pendingNewBookIsNeitherMarkedNorCounted();
    void tablesMovedAfterTheChecksAreBroughtBack();
    void loanNamingNoExistingRecordIsRefused_data();
    void loanNamingNoExistingRecordIsRefused();
    void deletionAsksFirst_data();
    void deletionAsksFirst();
    void deletingUnpostedNewBookCancelsWithoutAsking();
    void aBookLentByAnotherCopyIsRefused();
    void countsAreRaisedFromTheStoredValues();
    void aFailureInTheBookkeepingTakesTheLoanBack_data();
    void aFailureInTheBookkeepingTakesTheLoanBack();
    void everyTableIsOnOneConnection();

private:
    std::unique_ptr<BoxAnswerer> m_boxes;
};

void TableRulesTest::init()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tomaril"));
    m_boxes = std::make_unique<BoxAnswerer>();
}

// A box without a prepared answer, an answer that no box used up, or an error noted by the
// application fails the test, even when its own checks passed. Tests that expect no box therefore
// need no check of their own for it.
void TableRulesTest::cleanup()
{
    QCOMPARE(m_boxes->unexpected(), 0);
    QCOMPARE(m_boxes->pendingAnswers(), 0);
    m_boxes.reset();
    QCOMPARE(testsupport::TestApplication::instance().takeErrors(), QStringList());
}

// Book 1 and borrower 3 start with blank counters. A blank has to count as 0, so the first loan
// gives 1 and not another blank.
void TableRulesTest::loanCountsBlankCountersAsZero()
{
    DataFolder folder;
    auto module = folder.makeModule();
    enterLoan(*module, QStringLiteral("1"), QStringLiteral("3"));
    module->Retirada.post();

    QCOMPARE(storedLoan(folder), loanRecord("3", "1", "Vidas Secas", "Bruno Lima"));
    const Counted counted = countsOf(*module, 1, 3);
    QVERIFY(counted.onLoan);
    QCOMPARE(counted.bookCount, 1);
    QCOMPARE(counted.borrowerCount, 1);
    // The bookkeeping edits both records, and it has to post them too: a table left in Edit would
    // hold the mark or the count back from the file.
    QCOMPARE(module->Livro.state(), dataset::Table::State::Browse);
    QCOMPARE(module->Cliente.state(), dataset::Table::State::Browse);
}

// Book 2 starts at 4. The first loan makes it 5, the return leaves it at 5, and the second loan
// makes it 6. The borrowers differ, so borrower 2 goes from 2 to 3 and borrower 1 stays at the one
// loan of the first round.
void TableRulesTest::secondLoanAfterReturnCountsTwo()
{
    DataFolder folder;
    auto module = folder.makeModule();
    enterLoan(*module, QStringLiteral("2"), QStringLiteral("1"));
    module->Retirada.post();
    returnLoan(*module, QStringLiteral("2"));
    // The mark has to be gone before the second loan, because a book already on loan is refused.
    QCOMPARE(countsOf(*module, 2, 1).onLoan, false);

    enterLoan(*module, QStringLiteral("2"), QStringLiteral("2"));
    module->Retirada.post();
    const Counted book = countsOf(*module, 2, 2);
    QVERIFY(book.onLoan);
    QCOMPARE(book.bookCount, 6); // 4 stored, two loans since
    QCOMPARE(book.borrowerCount, 3);
    QCOMPARE(countsOf(*module, 2, 1).borrowerCount, 1);
}

// The loan keeps its own copy of title and name. A change before posting goes into it, and a
// change after posting must not reach the stored loan.
void TableRulesTest::titleAndNameAreCopiedWhenPosting()
{
    DataFolder folder;
    auto module = folder.makeModule();
    enterLoan(*module, QStringLiteral("3"), QStringLiteral("1"));
    // Changed between the pick and the post: the loan takes what stands at posting.
    module->Livro.edit();
    module->LivroTtulo.setValue(QStringLiteral("Iracema (edição crítica)"));
    module->Livro.post();
    module->Retirada.post();

    // Both tables still stand on the loan's book and borrower after the post, so these edits
    // change the very records that were copied.
    module->Livro.edit();
    module->LivroTtulo.setValue(QStringLiteral("Outro título"));
    module->Livro.post();
    module->Cliente.edit();
    module->ClienteNome.setValue(QStringLiteral("Carla Dias Moura"));
    module->Cliente.post();
    QCOMPARE(storedLoan(folder), loanRecord("1", "3", "Iracema (edição crítica)", "Carla Dias"));
}

// The values select the branch in the test below. The first one matches no branch there; it turns
// off the pick in enterLoan instead.
void TableRulesTest::bookkeepingWorksOnTheRecordsTheLoanNames_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("nothing picked") << "nothing picked";
    QTest::newRow("book moved away after the pick") << "book moved";
    QTest::newRow("borrower moved away after the pick") << "borrower moved";
    QTest::newRow("a new book started elsewhere") << "book inserting";
    QTest::newRow("a new borrower started elsewhere") << "borrower inserting";
}

// Wherever the tables stand at the post, the mark and the counts must go to book 1 and borrower 1,
// the records named by the codes in the loan.
void TableRulesTest::bookkeepingWorksOnTheRecordsTheLoanNames()
{
    QFETCH(QString, elsewhere);
    DataFolder folder;
    auto module = folder.makeModule();
    enterLoan(*module, QStringLiteral("1"), QStringLiteral("1"), elsewhere != QStringLiteral("nothing picked"));
    if (elsewhere == QStringLiteral("book moved"))
        module->Livro.locate(QStringLiteral("Codigo"), 3);
    else if (elsewhere == QStringLiteral("borrower moved"))
        module->Cliente.first();
    else if (elsewhere == QStringLiteral("book inserting"))
        module->Livro.insert();
    else if (elsewhere == QStringLiteral("borrower inserting"))
        module->Cliente.insert();
    // Taken after the tables were moved and right before the post, so a difference found later
    // comes from the post itself.
    const QStringList booksBefore = folder.contents(QStringLiteral("Livro.DB"));
    const QStringList borrowersBefore = folder.contents(QStringLiteral("Cliente.DB"));

    module->Retirada.post();

    QCOMPARE(storedLoan(folder), loanRecord("1", "1", "Vidas Secas", "Carla Dias"));
    const QStringList booksAfter = folder.contents(QStringLiteral("Livro.DB"));
    const QStringList borrowersAfter = folder.contents(QStringLiteral("Cliente.DB"));
    // Still three records each: the empty book or borrower begun in the inserting rows must not
    // end up in the file.
    QCOMPARE(booksAfter.size(), 3);
    QCOMPARE(borrowersAfter.size(), 3);
    // Book 1 and borrower 1 are the first records in their files and the ones allowed to change.
    // From the second record on, everything has to be as before.
    QCOMPARE(booksAfter.mid(1), booksBefore.mid(1));
    QCOMPARE(borrowersAfter.mid(1), borrowersBefore.mid(1));
    const Counted counted = countsOf(*module, 1, 1);
    QVERIFY(counted.onLoan);
    QCOMPARE(counted.bookCount, 1);
    QCOMPARE(counted.borrowerCount, 1);
}

// The named book is already in Edit when the loan is posted. The typed location, the mark and the
// count must be stored together, without the bookkeeping dropping the user's change or leaving the
// edit open.
void TableRulesTest::pendingEditOfTheNamedBookIsJoined()
{
    DataFolder folder;
    auto module = folder.makeModule();
    enterLoan(*module, QStringLiteral("3"), QStringLiteral("2"));
    module->Livro.edit();
    module->LivroLocalizacao.setValue(QStringLiteral("B-07"));
    module->Retirada.post();

    QCOMPARE(module->Livro.state(), dataset::Table::State::Browse);
    QVERIFY(module->Livro.locate(QStringLiteral("Codigo"), 3));
    QCOMPARE(module->LivroLocalizacao.asString(), QStringLiteral("B-07"));
    QVERIFY(module->LivroRetirada.asBoolean());
    QCOMPARE(module->LivroContador.asInteger(), 1);
}

void TableRulesTest::pendingNewBookIsNeitherMarkedNorCounted()
{
    DataFolder folder;
    auto module = folder.makeModule();
    enterLoan(*module, QStringLiteral("2"), QStringLiteral("2"));
    // The book window has a new book typed in but not posted; moving Livro posts it.
    module->Livro.insert();
    module->LivroTtulo.setValue(QStringLiteral("Sagarana"));
    // To reach book 2 the post has to leave the new record, which stores it as a fourth book. Mark
    // and count must then land on book 2, which goes from 4 to 5, while the new book keeps both
    // fields blank.
    module->Retirada.post();

    QCOMPARE(storedLoan(folder), loanRecord("2", "2", "Dom Casmurro", "Ana Souza"));
    const QStringList books = folder.contents(QStringLiteral("Livro.DB"));
    QCOMPARE(books.size(), 4);
    QVERIFY2(books.last().contains(QStringLiteral("Título=Sagarana"))
                 && books.last().contains(QStringLiteral("Retirada=(blank)"))
                 && books.last().contains(QStringLiteral("Contador=(blank)")),
             qPrintable(books.last()));
    QCOMPARE(countsOf(*module, 2, 2).bookCount, 5);
}

void TableRulesTest::tablesMovedAfterTheChecksAreBroughtBack()
{
    DataFolder folder;
    auto module = folder.makeModule();
    // Like a look-up list that follows the loan table: once the loan is
    // written, it moves the book and borrower tables elsewhere.
    bool armed = false;
    // As context object it ends the connection when it is destroyed. Declared after the module and
    // the flag, it goes before them, so the handler cannot run on a flag that no longer exists.
    QObject follower;
    // The handler waits for Retirada to be back in Browse, which comes after the loan is written
    // but before post() returns. It clears the flag before it moves the tables, so it acts once
    // even if further state changes follow.
    connect(&module->dsRETIRADA, &dataset::DataSource::stateChanged, &follower, [&] {
        if (armed && module->Retirada.state() == dataset::Table::State::Browse) {
            armed = false;
            module->Livro.locate(QStringLiteral("Codigo"), 1);
            module->Cliente.locate(QStringLiteral("Ccodigo"), 1);
        }
    });
    enterLoan(*module, QStringLiteral("3"), QStringLiteral("3"));
    // Set after enterLoan, so that the state changes made while entering the loan do not set off
    // the handler.
    armed = true;
    module->Retirada.post();

    // Proves that the handler ran; without this the test would also pass if the tables had never
    // been moved.
    QVERIFY(!armed);
    const Counted named = countsOf(*module, 3, 3);
    QVERIFY(named.onLoan);
    QCOMPARE(named.bookCount, 1);
    QCOMPARE(named.borrowerCount, 1);
    // Book 1 and borrower 1 are where the handler left the tables. Zeros here show that the
    // bookkeeping went back to record 3 in both and did not write to the current ones.
    const Counted other = countsOf(*module, 1, 1);
    QVERIFY(!other.onLoan);
    QCOMPARE(other.bookCount, 0);
    QCOMPARE(other.borrowerCount, 0);
}

// The third column names a table to close, or "filter" to switch on the book filter; empty leaves
// everything open. With both codes missing the notice about the book is expected, so the book is
// checked before the borrower.
void TableRulesTest::loanNamingNoExistingRecordIsRefused_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("borrower");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("notice");

    const QString unknownBook =
        QStringLiteral("O livro de código \"%1\" não foi encontrado. A retirada não foi registrada.");
    const QString unknownBorrower =
        QStringLiteral("O cliente de código \"%1\" não foi encontrado. A retirada não foi registrada.");
    QTest::newRow("no book") << "" << "1" << "" << "Escolha o livro antes de confirmar a retirada.";
    QTest::newRow("no borrower") << "1" << "" << "" << "Escolha o cliente antes de confirmar a retirada.";
    QTest::newRow("neither") << "" << "" << "" << "Escolha o livro antes de confirmar a retirada.";
    QTest::newRow("unknown book") << "99" << "1" << "" << unknownBook.arg(QStringLiteral("99"));
    QTest::newRow("unknown borrower") << "1" << "4" << "" << unknownBorrower.arg(QStringLiteral("4"));
    QTest::newRow("book not a number") << "x1" << "1" << "" << unknownBook.arg(QStringLiteral("x1"));
    // A code has to match as text. Read as a number, "01" would be 1 and the loan would go to book
    // 1; the same holds for " 1" in the next row.
    QTest::newRow("book with a leading zero") << "01" << "1" << "" << unknownBook.arg(QStringLiteral("01"));
    QTest::newRow("borrower with a blank") << "1" << " 1" << "" << unknownBorrower.arg(QStringLiteral(" 1"));
    QTest::newRow("borrower with a sign") << "1" << "-1" << "" << unknownBorrower.arg(QStringLiteral("-1"));
    QTest::newRow("book table closed") << "1" << "1" << "Livro"
                                       << "A tabela de livros não está aberta. A retirada não foi registrada.";
    QTest::newRow("borrower table closed") << "1" << "1" << "Cliente"
                                           << "A tabela de clientes não está aberta. A retirada não foi registrada.";
    // Book 1 exists but is not on loan, so the filter hides it. A book that the table does not
    // show counts as not found.
    QTest::newRow("book not in the filtered view") << "1" << "1" << "filter" << unknownBook.arg(QStringLiteral("1"));
}

void TableRulesTest::loanNamingNoExistingRecordIsRefused()
{
    QFETCH(QString, book);
    QFETCH(QString, borrower);
    QFETCH(QString, closed);
    QFETCH(QString, notice);

    DataFolder folder;
    auto module = folder.makeModule();
    // The loan window's book filter, with every book counted as lent.
    dataset::Filter onLoan(module->dsLIVRO, QStringLiteral("Retirada=true"));
    if (closed == QStringLiteral("Livro"))
        module->Livro.close();
    else if (closed == QStringLiteral("Cliente"))
        module->Cliente.close();
    else if (closed == QStringLiteral("filter"))
        onLoan.setActive(true);
    // Entered without the pick, since the tables may be closed and several codes name no record at
    // all.
    enterLoan(*module, book, borrower, false);
    const auto before = folder.everything();

    m_boxes->ok();
    // The notice comes first, and then the post ends with Abort, so the caller learns that nothing
    // was stored.
    QVERIFY_THROWS_EXCEPTION(dataset::Abort, module->Retirada.post());

    const QList<BoxAnswerer::SeenBox> seen = m_boxes->takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().text, notice);
    QCOMPARE(seen.first().title, QStringLiteral("Tomaril"));
    QCOMPARE(seen.first().icon, QMessageBox::NoIcon);
    // The loan stays open with the codes as typed, so the user can correct them and post again.
    // Mark, title and name are still blank: a refused post must leave no half-filled loan.
    QCOMPARE(module->Retirada.state(), dataset::Table::State::Insert);
    QVERIFY(module->RetiradaRetirada.isNull());
    QVERIFY(module->RetiradaTitulo.isNull());
    QVERIFY(module->RetiradaNome.isNull());
    QCOMPARE(module->RetiradaClivro.asString(), book);
    QCOMPARE(module->RetiradaCCliente.asString(), borrower);
    QCOMPARE(folder.everything(), before);
    // The refused post left the loan open, and the test drops it here so that it is not pending
    // when the module goes away.
    module->Retirada.cancel();
}

void TableRulesTest::deletionAsksFirst_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<BoxAnswerer::Answer>("answer");
    QTest::addColumn<bool>("deleted");

    const QList<std::pair<const char*, BoxAnswerer::Answer>> answers{
        {"OK", BoxAnswerer::Answer::click(QMessageBox::Ok)},
        {"Cancel", BoxAnswerer::Answer::click(QMessageBox::Cancel)},
        {"Esc", BoxAnswerer::Answer::press(Qt::Key_Escape)},
        {"close box", BoxAnswerer::Answer::closeBox()},
    };
    // Three tables with four answers each give twelve rows, named like "Autor, Esc". The name is
    // compared as a QByteArray because comparing two char pointers would compare addresses; OK is
    // the one answer that deletes.
    for (const char* table : {"Livro", "Autor", "Estilo"})
        for (const auto& [name, answer] : answers)
            QTest::addRow("%s, %s", table, name) << QString::fromUtf8(table) << answer << (QByteArray(name) == "OK");
}

void TableRulesTest::deletionAsksFirst()
{
    QFETCH(QString, table);
    QFETCH(BoxAnswerer::Answer, answer);
    QFETCH(bool, deleted);

    DataFolder folder;
    auto module = folder.makeModule();
    // The conditional operator needs one common type for its branches, hence the casts to the base
    // class. From here on the test is the same for the three tables.
    dataset::Table& subject = table == QStringLiteral("Livro") ? static_cast<dataset::Table&>(module->Livro)
        : table == QStringLiteral("Autor")                     ? static_cast<dataset::Table&>(module->Autor)
                                                               : static_cast<dataset::Table&>(module->Estilo);
    // Leaves the first record, so that the bookmark check below would notice a refused deletion
    // that jumps back to the start.
    subject.next();
    const auto current = subject.bookmark();
    const int count = subject.recordCount();
    const QString fileName = tables::mainTable(table).fileName;
    const QStringList before = folder.contents(fileName);

    m_boxes->answer(answer);
    if (deleted) {
        subject.remove();
        QCOMPARE(subject.recordCount(), count - 1);
        QCOMPARE(folder.contents(fileName).size(), before.size() - 1);
    } else {
        // A refusal reaches the caller as Abort. The table must still stand on the same record,
        // with the same count and an unchanged file.
        QVERIFY_THROWS_EXCEPTION(dataset::Abort, subject.remove());
        QCOMPARE(subject.recordCount(), count);
        QCOMPARE(subject.bookmark(), current);
        QCOMPARE(folder.contents(fileName), before);
    }
    const QList<BoxAnswerer::SeenBox> seen = m_boxes->takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().title, QStringLiteral("ATENÇÃO"));
    QCOMPARE(seen.first().text, QStringLiteral("Confirma Exclusão?"));
}

// A record that was never posted has nothing to delete in the file, so remove() works as a cancel:
// the table returns to Browse with its three books, and no box is shown.
void TableRulesTest::deletingUnpostedNewBookCancelsWithoutAsking()
{
    DataFolder folder;
    auto module = folder.makeModule();
    module->Livro.insert();
    module->LivroTtulo.setValue(QStringLiteral("Sagarana"));
    module->Livro.remove();

    QCOMPARE(module->Livro.state(), dataset::Table::State::Browse);
    QCOMPARE(module->Livro.recordCount(), 3);
    QCOMPARE(folder.contents(QStringLiteral("Livro.DB")).size(), 3);
    QVERIFY(m_boxes->takeSeen().isEmpty());
}

// Two copies of the program on one folder: the book list of copy A still
// shows book 3 when copy B lends it.
void TableRulesTest::aBookLentByAnotherCopyIsRefused()
{
    DataFolder folder;
    auto copyA = folder.makeModule();
    auto copyB = folder.makeModule();
    // Both copies enter their loan before either posts, so copy A has read book 3 while it was
    // still free. The refusal must therefore rest on the stored mark and not on what copy A has in
    // memory.
    enterLoan(*copyA, QStringLiteral("3"), QStringLiteral("1"));
    enterLoan(*copyB, QStringLiteral("3"), QStringLiteral("2"));
    copyB->Retirada.post();
    // Taken after copy B's post, so it holds that loan and its counts. Copy A's refused post must
    // add nothing to them.
    const auto before = folder.everything();

    m_boxes->ok();
    QVERIFY_THROWS_EXCEPTION(dataset::Abort, copyA->Retirada.post());
    const QList<BoxAnswerer::SeenBox> seen = m_boxes->takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().text, QStringLiteral("Este livro já está emprestado."));
    QCOMPARE(folder.everything(), before);
    // As with other refusals, the loan stays open with its code and without the mark, ready for
    // another book to be chosen.
    QCOMPARE(copyA->Retirada.state(), dataset::Table::State::Insert);
    QVERIFY(copyA->RetiradaRetirada.isNull());
    QCOMPARE(copyA->RetiradaClivro.asString(), QStringLiteral("3"));
    copyA->Retirada.cancel();
}

// Copy B counted a loan of the borrower after copy A read the record.
void TableRulesTest::countsAreRaisedFromTheStoredValues()
{
    DataFolder folder;
    auto copyA = folder.makeModule();
    auto copyB = folder.makeModule();
    // The books differ, so neither loan is refused and the borrower's record is the one both
    // copies write. Borrower 2 is stored with 2 loans: copy B makes it 3, and copy A has to make
    // it 4. Raised from the 2 that copy A read earlier, it would be 3 and one loan would be lost.
    enterLoan(*copyA, QStringLiteral("1"), QStringLiteral("2"));
    enterLoan(*copyB, QStringLiteral("3"), QStringLiteral("2"));
    copyB->Retirada.post();
    copyA->Retirada.post();

    QCOMPARE(folder.contents(QStringLiteral("Retirada.DB")).size(), 2);
    QCOMPARE(countsOf(*copyA, 1, 2).borrowerCount, 4);
    // Read through copy B, whose own loan raised book 3 from blank to 1.
    QCOMPARE(countsOf(*copyB, 3, 2).bookCount, 1);
}

// A write that fails, or a rule that throws, anywhere in the bookkeeping:
// the loan, the book's mark and both counters stay as they were.
void TableRulesTest::aFailureInTheBookkeepingTakesTheLoanBack_data()
{
    // Either "event", for a handler that throws, or the name pattern of the file whose writing is
    // to fail. The rows cover different moments, from the borrower's journal to the commit of each
    // table's file.
    QTest::addColumn<QString>("failure");
    QTest::newRow("borrower's journal full") << "/Cliente.DB-journal";
    QTest::newRow("borrower's file failing at commit") << "/Cliente.DB";
    QTest::newRow("book's file failing at commit") << "/Livro.DB";
    QTest::newRow("loan's file full at commit") << "/Retirada.DB";
    // SQLite writes a super-journal when one transaction changes several attached database files,
    // so that they are committed together. Its name ends in characters chosen at run time, hence
    // the wildcard.
    QTest::newRow("super-journal not written") << "/Biblioteca.db-mj*";
    QTest::newRow("the borrower's post refused by an event") << "event";
}

void TableRulesTest::aFailureInTheBookkeepingTakesTheLoanBack()
{
    QFETCH(QString, failure);
    // Declared before the folder and the module, so it outlives them and is still there when the
    // module closes its files.
    testsupport::FailingVfs vfs;
    DataFolder folder;
    auto module = folder.makeModule();
    // The book window has a pending edit of the book that the loan joins.
    enterLoan(*module, QStringLiteral("3"), QStringLiteral("1"));
    module->Livro.edit();
    module->LivroLocalizacao.setValue(QStringLiteral("B-07"));
    // Taken while the edit of the book is pending, so the new location is not in it. After the
    // failure it must not be in the files either.
    const auto before = folder.everything();
    // Holds the full contents of each file and not digests. Comparing bytes also finds changes
    // that do not show in the listed records.
    QHash<QString, QByteArray> hashes;
    for (const tables::TableDefinition& definition : tables::mainTables()) {
        QFile file(folder.files.path(definition.fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        hashes.insert(definition.fileName, file.readAll());
    }

    // Set up after the module is open and the files are read, so the failure strikes in the post
    // and not earlier. Both kinds must surface as DatabaseError.
    if (failure == QStringLiteral("event"))
        module->Cliente.setBeforePost([](dataset::Table&) { throw dataset::DatabaseError(QStringLiteral("recusado")); });
    else
        vfs.fail(testsupport::FailingVfs::Operation::Write, failure, 1, SQLITE_FULL);
    QVERIFY_THROWS_EXCEPTION(dataset::DatabaseError, module->Retirada.post());
    // The failure has to end here, as the second post below writes to the same files.
    vfs.heal();

    QCOMPARE(folder.everything(), before);
    for (const tables::TableDefinition& definition : tables::mainTables()) {
        QFile file(folder.files.path(definition.fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == hashes.value(definition.fileName), qPrintable(definition.fileName));
    }
    // Every table as it was: the loan being entered, the book's pending edit
    // without the bookkeeping's mark and count.
    QCOMPARE(module->Retirada.state(), dataset::Table::State::Insert);
    QVERIFY(module->RetiradaRetirada.isNull());
    // Undoing the stored changes is not enough. The edit that the loan joined must be open again
    // with the user's B-07, while the mark and count set by the bookkeeping are blank as before.
    QCOMPARE(module->Livro.state(), dataset::Table::State::Edit);
    QCOMPARE(module->LivroLocalizacao.asString(), QStringLiteral("B-07"));
    QVERIFY(module->LivroRetirada.isNull());
    QVERIFY(module->LivroContador.isNull());
    QCOMPARE(module->Cliente.state(), dataset::Table::State::Browse);

    // Posted again once the failure is gone, the loan is whole.
    module->Cliente.setBeforePost({});
    // Posts the same loan without entering it again. A count of 1 and not 2 shows that nothing was
    // left over from the failed attempt, in the file or in memory.
    module->Retirada.post();
    QCOMPARE(storedLoan(folder), loanRecord("1", "3", "Iracema", "Carla Dias"));
    const Counted counted = countsOf(*module, 3, 1);
    QVERIFY(counted.onLoan);
    QCOMPARE(counted.bookCount, 1);
    QCOMPARE(counted.borrowerCount, 1);
    // Book 3 is the last record in the file. The pending location is stored now, along with the
    // mark and the count.
    QVERIFY(folder.contents(QStringLiteral("Livro.DB")).last().contains(QStringLiteral("Localizacao=B-07")));
}

// Counts open descriptors to show that the tables share one connection: a second connection would
// open the files again and give 2. It then follows the closing, in which the connection lasts as
// long as some table is open.
void TableRulesTest::everyTableIsOnOneConnection()
{
    DataFolder folder;
    auto module = folder.makeModule();
    // Two more tables are opened beside the main ones, to show that they do not add descriptors.
    module->LivroP.open();
    module->ClienteP.open();
    for (const tables::TableDefinition& definition : tables::mainTables())
        QCOMPARE(handlesOn(folder.files.path(definition.fileName)), 1);
    for (dataset::Table* table : module->TabelasPrincipais())
        table->close();
    // LivroP and ClienteP are not among the tables closed above, so they still hold the connection
    // open, and Livro.DB keeps its one descriptor.
    QVERIFY(module->database().isOpen());
    QCOMPARE(handlesOn(folder.files.path(QStringLiteral("Livro.DB"))), 1);
    module->LivroP.close();
    module->ClienteP.close();
    // With the last two tables closed the connection closes by itself, and no table file may stay
    // open in the process.
    QVERIFY(!module->database().isOpen());
    for (const tables::TableDefinition& definition : tables::mainTables())
        QCOMPARE(handlesOn(folder.files.path(definition.fileName)), 0);
}

TOMARIL_TEST_MAIN(TableRulesTest)
#include "tst_tablerules.moc"
