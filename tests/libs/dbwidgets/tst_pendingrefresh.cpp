// A walk over the table costs the bound controls nothing but a flag per step:
// each takes its text (or looks its value up) once, when next seen or used,
// and then shows exactly what it would have shown at once.
#include "Catalogue.h"

#include <TestApplication.h>

#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBRichEdit.h>
#include <dbwidgets/LookupCombo.h>
#include <dbwidgets/PendingRefresh.h>

#include <dataset/Field.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using dbwidgets::PendingRefresh;

namespace {

// Three controls bound to one book table, with the combo also looking up in the style table. The
// window is declared before the controls because their initialisers call window.add. The counting
// lambdas hold this pointer, so a Bound has to stay where it was built.
struct Bound {
    catalogue::Fixture data;
    catalogue::Window window;
    dbwidgets::DBEdit* edit = window.add<dbwidgets::DBEdit>(10);
    dbwidgets::DBRichEdit* notes = window.add<dbwidgets::DBRichEdit>(40);
    dbwidgets::LookupCombo* style = window.add<dbwidgets::LookupCombo>(70);
    int editTexts = 0; // texts the line edit was given
    int notesTexts = 0;

    Bound()
    {
        edit->setDataSource(&data.bookSource);
        edit->setDataField(QStringLiteral("Title"));
        notes->setDataSource(&data.bookSource);
        notes->setDataField(QStringLiteral("StyleName"));
        style->setDataSource(&data.bookSource);
        style->setDataField(QStringLiteral("StyleCode"));
        style->setLookupSource(&data.styleSource);
        style->setLookupField(QStringLiteral("Code"));
        style->setLookupDisplay(QStringLiteral("Name"));
        // Binding leaves refreshes waiting as well. They run here, before the counters are
        // connected, so both counts start at 0 and show what the walk alone causes.
        QCoreApplication::processEvents();
        QObject::connect(edit, &QLineEdit::textChanged, [this] { ++editTexts; });
        QObject::connect(notes, &QPlainTextEdit::textChanged, [this] { ++notesTexts; });
    }

    // What the Qt edits themselves hold, as their painting sees it.
    QString heldTitle() const { return edit->QLineEdit::text(); }
    // The class-qualified calls go round the controls' own text() and toPlainText(), which bring
    // the text up to date before answering.
    QString heldNotes() const { return notes->QPlainTextEdit::toPlainText(); }
};

} // namespace

// The first two tests drive PendingRefresh alone, with a plain QObject as its control; the others
// go through the bound controls.
class PendingRefreshTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refreshesOnceWhenFlushed();
    void refreshesWhenTheEventLoopTurns();
    void walkSetsNoTextUntilTheLoopTurns();
    void readingGivesTheCurrentRecord();
    void typingAfterAWalkEditsTheCurrentRecord();
    void lookUpOfAValueThatCameBack();
};

void PendingRefreshTest::refreshesOnceWhenFlushed()
{
    QObject control;
    int refreshes = 0;
    auto* pending = new PendingRefresh(&control, [&] { ++refreshes; });
    // With nothing marked stale, a flush has no work to do.
    pending->flush();
    QCOMPARE(refreshes, 0);
    for (int news = 0; news < 5; ++news)
        pending->markStale();
    pending->flush();
    pending->flush();
    QCOMPARE(refreshes, 1);
    // The flush also settles what the event loop would have done, so this turn must not refresh a
    // second time.
    QCoreApplication::processEvents();
    QCOMPARE(refreshes, 1);
}

void PendingRefreshTest::refreshesWhenTheEventLoopTurns()
{
    QObject control;
    int refreshes = 0;
    auto* pending = new PendingRefresh(&control, [&] { ++refreshes; });
    pending->markStale();
    pending->markStale();
    QCOMPARE(refreshes, 0);
    QCoreApplication::processEvents();
    QCOMPARE(refreshes, 1);
    // A refresh clears the mark, so a later mark has to arm it again: 1 becomes 2.
    pending->markStale();
    QCoreApplication::processEvents();
    QCOMPARE(refreshes, 2);
}

void PendingRefreshTest::walkSetsNoTextUntilTheLoopTurns()
{
    Bound bound;
    QCOMPARE(bound.heldTitle(), QStringLiteral("Dom Casmurro"));
    for (int step = 0; step < 3; ++step)
        bound.data.books.next();
    // Three steps lead from the first book to the fourth, and the titles between are never set.
    QCOMPARE(bound.editTexts, 0);
    QCOMPARE(bound.notesTexts, 0);
    QCoreApplication::processEvents();
    QCOMPARE(bound.editTexts, 1);
    QCOMPARE(bound.notesTexts, 1);
    QCOMPARE(bound.heldTitle(), QStringLiteral("O Cortiço"));
    // The fourth book has no style, so both the notes and the combo end up empty.
    QCOMPARE(bound.heldNotes(), QString());
    QCOMPARE(bound.style->shownText(), QString());
}

void PendingRefreshTest::readingGivesTheCurrentRecord()
{
    Bound bound;
    // No event loop turn follows, so each read below has to settle its own control.
    bound.data.books.next();
    QCOMPARE(bound.edit->text(), QStringLiteral("Iracema"));
    QCOMPARE(bound.notes->toPlainText(), QStringLiteral("Poesia"));
    QCOMPARE(bound.style->shownText(), QStringLiteral("Humor")); // code 7
    // The lookup also leaves the style table's cursor on the record it found.
    QCOMPARE(bound.data.styleName(), QStringLiteral("Humor"));
    QVERIFY(bound.edit->isReadOnly());
    // Painting shows the same.
    bound.data.books.prior();
    // repaint() paints at once instead of queueing an event, so the held text can be checked
    // straight after it.
    bound.edit->repaint();
    QCOMPARE(bound.heldTitle(), QStringLiteral("Dom Casmurro"));
}

void PendingRefreshTest::typingAfterAWalkEditsTheCurrentRecord()
{
    Bound bound;
    // Nothing here calls edit(); typing itself must put the table into its edit state.
    bound.data.bookSource.setAutoEdit(true);
    bound.edit->setFocus(Qt::TabFocusReason);
    QVERIFY(bound.edit->hasFocus());
    bound.data.books.next();
    bound.data.books.next();
    // Tab focus selects the whole text, so End is needed to append instead of replace. This first
    // key must also find the third title, not "Dom Casmurro" still held from before the walk.
    QTest::keyClick(bound.edit, Qt::Key_End);
    QTest::keyClicks(bound.edit, QStringLiteral(" II"));
    QCOMPARE(bound.edit->text(), QString::fromUtf8("Memórias Póstumas II"));
    bound.data.books.post();
    QCOMPARE(bound.data.title(), QString::fromUtf8("Memórias Póstumas II"));
}

// The value shown before a walk and after it is the same, but its record
// was renamed meanwhile: it is looked up again, as it would have been.
void PendingRefreshTest::lookUpOfAValueThatCameBack()
{
    Bound bound;
    QCOMPARE(bound.style->shownText(), QStringLiteral("Romance"));
    bound.data.goToStyle(QStringLiteral("Romance"));
    bound.data.styles.edit();
    bound.data.styles.field(QStringLiteral("Name")).setValue(QStringLiteral("Romance Antigo"));
    bound.data.styles.post();
    // Stepping away and back restores the same style code, so comparing codes alone would keep the
    // old name on show.
    bound.data.books.next();
    bound.data.books.prior();
    QCOMPARE(bound.style->shownText(), QStringLiteral("Romance Antigo"));
}

TOMARIL_TEST_MAIN(PendingRefreshTest)
#include "tst_pendingrefresh.moc"
