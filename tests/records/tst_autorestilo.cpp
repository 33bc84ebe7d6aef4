/*
 * Runs the same checks on two one-field windows, one for authors and one for styles, picked by the
 * word "Autor" or "Estilo" in the data row. That word leads window() to the expected values,
 * sourceOf() to the data source and open() to the window class, so a further window needs a branch
 * in all three. Each row gets a fresh fixture with two records in either table. The tests press
 * navigator buttons and type into the edit, then compare what the window shows with what the data
 * folder stores.
 */
#include "RecordWindowChecks.h"
#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <dbwidgets/DBEdit.h>
#include <records/Autor.h>
#include <records/Estilo.h>

using dbwidgets::DBNavigator;
using recordwindows::child;
using recordwindows::press;

namespace {

// What tells the author window and the style window apart.
struct Window {
    QString objectName;
    QString caption;
    QSize clientSize;
    // In the window's coordinates. The label's place follows from it: with the left side at 48,
    // the label must end at x = 43.
    QRect edit;
    QString field; // also the label's text
    QString fileName;
    QString first; // the first name in the table's order
    // Takes the first name's place in the edit once that is deleted, yet stands before it in the
    // stored file.
    QString second;
};

// Any word but "Autor" gives the style window, as in sourceOf() and open(), so the data rows must
// spell it exactly.
Window window(const QString& which)
{
    if (which == QStringLiteral("Autor"))
        return {QStringLiteral("AutorForm"), QStringLiteral("Autores"), {322, 84}, {48, 48, 244, 21},
            QStringLiteral("Autor"), QStringLiteral("Autor.db"), QStringLiteral("José de Alencar"),
            QStringLiteral("Machado de Assis")};
    return {QStringLiteral("EstiloForm"), QStringLiteral("Estilos"), {323, 83}, {48, 47, 244, 21},
        QStringLiteral("Estilo"), QStringLiteral("Estilo.db"), QStringLiteral("Poesia"), QStringLiteral("Romance")};
}

// Refers into the data module DataModulo points to at the moment. Each fixture makes its own
// module, so the reference must not be kept from one test to the next.
dataset::DataSource& sourceOf(const QString& which)
{
    return which == QStringLiteral("Autor") ? DataModulo->dsAUTOR : DataModulo->dsESTILO;
}

} // namespace

class AutorEstiloTest : public recordwindows::RecordWindowTest {
    Q_OBJECT

public:
    // False leaves out the toolbar button, so closing a window has just the menu item to enable
    // again.
    AutorEstiloTest()
        : RecordWindowTest(false)
    {
    }

private Q_SLOTS:
    void layout_data();
    void layout();
    void enterChangesNothing_data();
    void enterChangesNothing();
    void typingRefusedUntilInsere_data();
    void typingRefusedUntilInsere();
    void deleteAsksTheTableRuleOnly_data();
    void deleteAsksTheTableRuleOnly();
    void closingEnablesTheMenuItemAndKeepsTheEdit_data();
    void closingEnablesTheMenuItemAndKeepsTheEdit();
    void minimisedWindowOpensMinimised_data();
    void minimisedWindowOpensMinimised();

private:
    // Not a slot, or QtTest would run it as a test of its own. The _data slots that need no
    // further column call it.
    void bothWindows();
    QWidget* open(const QString& which);
    static dbwidgets::DBEdit* editOf(const QWidget* form) { return child<dbwidgets::DBEdit>(form, "DBEdit1"); }
    static DBNavigator* navigatorOf(const QWidget* form) { return child<DBNavigator>(form, "DBNavigator1"); }
    QStringList storedNames(const QString& which) const;
};

void AutorEstiloTest::bothWindows()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("authors") << "Autor";
    QTest::newRow("styles") << "Estilo";
}

// The two forms share just QWidget here, so the tests reach their controls by object name, through
// editOf() and navigatorOf().
QWidget* AutorEstiloTest::open(const QString& which)
{
    if (which == QStringLiteral("Autor"))
        return m_fixture->open<TAutorForm>();
    return m_fixture->open<TEstiloForm>();
}

// Reads the names from the stored records, not from the window, so a test sees what was really
// posted. A record comes as "field=value" parts joined by "|": "Autor=Machado de Assis" yields
// "Machado de Assis". The names keep the stored order, which is not the order the window shows.
QStringList AutorEstiloTest::storedNames(const QString& which) const
{
    QStringList names;
    // With the "=" included, a longer field name that begins the same way does not match.
    const QString field = window(which).field + u'=';
    for (const QString& record : m_fixture->folder.contents(window(which).fileName))
        for (const QString& value : record.split(u'|'))
            if (value.startsWith(field))
                names << value.mid(field.size());
    return names;
}

void AutorEstiloTest::layout_data()
{
    bothWindows();
}

void AutorEstiloTest::layout()
{
    QFETCH(QString, which);
    const Window expected = window(which);
    QWidget* form = open(which);
    recordwindows::checkFrame(form, expected.objectName, expected.caption, expected.clientSize);
    if (QTest::currentTestFailed())
        return;

    const DBNavigator* navigator = navigatorOf(form);
    QVERIFY(navigator);
    // No panel lies between them, so checkNavigatorPanel() does not apply: the navigator spans the
    // client width itself, 322 pixels for authors and 323 for styles.
    QCOMPARE(navigator->parentWidget(), form);
    QCOMPARE(navigator->geometry(), QRect(0, 0, expected.clientSize.width(), 33));
    QCOMPARE(navigator->dataSource(), &sourceOf(which));
    // The delete test relies on this: with the navigator's own question on, two boxes would come
    // up instead of one.
    QVERIFY(!navigator->confirmDelete());
    QCOMPARE(recordwindows::visibleButtons(navigator), recordwindows::everyNavigatorButton());

    dbwidgets::DBEdit* edit = editOf(form);
    QVERIFY(edit);
    QCOMPARE(edit->geometry(), expected.edit);
    QCOMPARE(edit->dataSource(), &sourceOf(which));
    QCOMPARE(edit->dataField(), expected.field);
    QCOMPARE(edit->text(), expected.first);
    QCOMPARE(recordwindows::focusChain(form, edit), (QStringList{"DBEdit1", "DBNavigator1"}));

    QCOMPARE(form->findChildren<QLabel*>().size(), 1);
    recordwindows::checkLabelBeside(form, expected.field, QStringLiteral("DBEdit1"));
}

void AutorEstiloTest::enterChangesNothing_data()
{
    bothWindows();
}

// With a single edit there is nowhere to move on to: Enter while editing must keep both the focus
// and the text.
void AutorEstiloTest::enterChangesNothing()
{
    QFETCH(QString, which);
    QWidget* form = open(which);
    press(navigatorOf(form), DBNavigator::Edit);
    dbwidgets::DBEdit* edit = editOf(form);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(form->focusWidget(), edit);
    QCOMPARE(edit->text(), window(which).first);
}

void AutorEstiloTest::typingRefusedUntilInsere_data()
{
    bothWindows();
}

void AutorEstiloTest::typingRefusedUntilInsere()
{
    QFETCH(QString, which);
    QWidget* form = open(which);
    dbwidgets::DBEdit* edit = editOf(form);
    recordwindows::checkTypingRefused(edit, QStringLiteral("Drama"), window(which).first, *sourceOf(which).table());
    if (QTest::currentTestFailed())
        return;

    // The same word that was refused while browsing is now accepted, as Insere has put the table
    // into a new record.
    press(navigatorOf(form), DBNavigator::Insert);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Drama"));
    press(navigatorOf(form), DBNavigator::Post);
    // The window opens on the first name in table order, but the file holds the second one before
    // it, and the new record goes last: Romance, Poesia, Drama for styles.
    QCOMPARE(storedNames(which), (QStringList{window(which).second, window(which).first, QStringLiteral("Drama")}));
    QVERIFY(recordwindows::takeErrors().isEmpty());
}

void AutorEstiloTest::deleteAsksTheTableRuleOnly_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("authors, OK") << "Autor" << true;
    QTest::newRow("authors, Cancel") << "Autor" << false;
    QTest::newRow("styles, OK") << "Estilo" << true;
    QTest::newRow("styles, Cancel") << "Estilo" << false;
}

// No "Delete record?" of the navigator: the table's own question decides.
void AutorEstiloTest::deleteAsksTheTableRuleOnly()
{
    QFETCH(QString, which);
    QFETCH(bool, confirmed);
    QWidget* form = open(which);
    // The answer is set before the click, because the question comes up while the click is still
    // being handled.
    testsupport::BoxAnswerer boxes;
    if (confirmed)
        boxes.ok();
    else
        boxes.cancel();
    press(navigatorOf(form), DBNavigator::Delete);

    recordwindows::checkOneQuestion(boxes.takeSeen(), QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma Exclusão?"));
    if (QTest::currentTestFailed())
        return;
    const Window expected = window(which);
    // Of the two sample records, OK leaves one and the edit moves on to the second name; Cancel
    // leaves both and the edit as it was.
    QCOMPARE(storedNames(which).size(), confirmed ? 1 : 2);
    QCOMPARE(editOf(form)->text(), confirmed ? expected.second : expected.first);
    QVERIFY(recordwindows::takeErrors().isEmpty());
}

void AutorEstiloTest::closingEnablesTheMenuItemAndKeepsTheEdit_data()
{
    bothWindows();
}

void AutorEstiloTest::closingEnablesTheMenuItemAndKeepsTheEdit()
{
    QFETCH(QString, which);
    QWidget* form = open(which);
    press(navigatorOf(form), DBNavigator::Edit);
    editOf(form)->setFocus();
    // Puts the cursor at the end with nothing selected, so the typed text is added to the name and
    // does not replace it.
    editOf(form)->end(false);
    QTest::keyClicks(editOf(form), QStringLiteral(" II"));
    m_fixture->checkClosingEnablesCommand(form, QStringLiteral("menu item"));
    if (QTest::currentTestFailed())
        return;
    // The table belongs to the data module, not to the window, so closing neither posts nor
    // cancels the edit.
    QCOMPARE(sourceOf(which).table()->state(), dataset::Table::State::Edit);

    // The first window is gone by now and its pointer must not be used again; the new one has to
    // pick up the edit under way.
    form = open(which);
    QVERIFY(navigatorOf(form)->button(DBNavigator::Post)->isEnabled());
    QVERIFY(navigatorOf(form)->button(DBNavigator::Cancel)->isEnabled());
    QCOMPARE(editOf(form)->text(), window(which).first + QStringLiteral(" II"));
}

void AutorEstiloTest::minimisedWindowOpensMinimised_data()
{
    bothWindows();
}

void AutorEstiloTest::minimisedWindowOpensMinimised()
{
    QFETCH(QString, which);
    // The section is the form's class name, such as "TAutorForm". The reopening is passed as a
    // function because open() returns a plain QWidget, from which the shorter overload could not
    // tell which form to create.
    m_fixture->checkReopensMinimised(open(which), u'T' + which + QStringLiteral("Form"), [&] { return open(which); });
}

TOMARIL_TEST_MAIN(AutorEstiloTest)
#include "tst_autorestilo.moc"
