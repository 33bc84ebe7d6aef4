#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <dbwidgets/DBEdit.h>
#include <records/Biblioteca.h>

#include <QSignalSpy>

using dbwidgets::DBNavigator;
using recordwindows::child;
using recordwindows::Fixture;
using recordwindows::press;

namespace {

const QString library = QStringLiteral("Biblioteca.db");

QVariantList libraryRecord(const QString& name)
{
    return datafolder::record(QStringLiteral("Biblioteca"),
        {{QStringLiteral("Nome"), name}, {QStringLiteral("Cidade"), QStringLiteral("Curitiba")}});
}

} // namespace

class BibliotecaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void frame();
    void edits_data();
    void edits();
    void labels_data();
    void labels();
    void navigatorShowsOnlyItsFourButtons();
    void tabOrder();
    void enterKeyRule_data();
    void enterKeyRule();
    void enterSkipsDisabledEdit();
    void typingRefusedUntilEdita();
    void focusGoesToNameAfterEveryButton_data();
    void focusGoesToNameAfterEveryButton();
    void emptyTableEditaStartsTheRecord();
    void deleteAnsweredCancelKeepsRecordAndMovesFocus();
    void deleteAnsweredOkDeletes();
    void closingEnablesButtonThenMenuItemAndKeepsTheEdit();
    void minimisedWindowOpensMinimised();

private:
    TBibliotecaForm* openWithRecord();

    QTemporaryDir m_configuration;
    std::unique_ptr<Fixture> m_fixture;
};

void BibliotecaTest::initTestCase()
{
    Fixture::useOwnConfiguration(m_configuration);
}

void BibliotecaTest::init()
{
    m_fixture = std::make_unique<Fixture>(m_configuration, true);
}

void BibliotecaTest::cleanup()
{
    m_fixture.reset();
}

TBibliotecaForm* BibliotecaTest::openWithRecord()
{
    m_fixture->module.reset();
    m_fixture->folder.files.append(library, {libraryRecord(QStringLiteral("Biblioteca Central"))});
    m_fixture->module = m_fixture->folder.makeModule();
    DataModulo = m_fixture->module.get();
    return m_fixture->open<TBibliotecaForm>();
}

void BibliotecaTest::frame()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    QCOMPARE(form->objectName(), QStringLiteral("BibliotecaForm"));
    QCOMPARE(Fixture::frameOf(form)->windowTitle(), QStringLiteral("Biblioteca"));
    QCOMPARE(form->size(), QSize(376, 192));
    QVERIFY(!Fixture::frameOf(form)->windowIcon().isNull());

    auto* panel = child(form, QStringLiteral("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), QRect(0, 0, 376, 36));
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    QCOMPARE(form->DBNavigator1->parentWidget(), panel);
    QCOMPARE(form->DBNavigator1->geometry(), panel->contentsRect());
    QCOMPARE(form->DBNavigator1->dataSource(), &DataModulo->DS_Biblioteca);
    QVERIFY(form->DBNavigator1->confirmDelete());
}

void BibliotecaTest::edits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("maxLength");
    QTest::newRow("Nome") << "DBEdit1" << QRect(64, 59, 244, 21) << "Nome" << 40;
    QTest::newRow("Endereço") << "DBEdit2" << QRect(64, 80, 244, 21) << "Endereco" << 40;
    QTest::newRow("Bairro") << "DBEdit3" << QRect(64, 104, 184, 21) << "Bairro" << 30;
    QTest::newRow("Cidade") << "DBEdit4" << QRect(64, 128, 244, 21) << "Cidade" << 40;
    QTest::newRow("UF") << "DBEdit5" << QRect(64, 152, 25, 21) << "UF" << 2;
    // The mask "99999\-999" sets the length.
    QTest::newRow("CEP") << "DBEdit6" << QRect(120, 152, 58, 21) << "CEP" << 9;
}

void BibliotecaTest::edits()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, field);
    QFETCH(int, maxLength);
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    auto* edit = child<dbwidgets::DBEdit>(form, name);
    QVERIFY(edit);
    QCOMPARE(edit->parentWidget(), form);
    QCOMPARE(edit->geometry(), geometry);
    QCOMPARE(edit->dataSource(), &DataModulo->DS_Biblioteca);
    QCOMPARE(edit->dataField(), field);
    QCOMPARE(edit->maxLength(), maxLength);
}

void BibliotecaTest::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("control");
    QTest::newRow("Nome") << "Nome"
                          << "DBEdit1";
    QTest::newRow("Endereço") << "Endereço"
                              << "DBEdit2";
    QTest::newRow("Bairro") << "Bairro"
                            << "DBEdit3";
    QTest::newRow("Cidade") << "Cidade"
                            << "DBEdit4";
    QTest::newRow("UF") << "UF"
                        << "DBEdit5";
    QTest::newRow("CEP") << "CEP"
                         << "DBEdit6";
}

// Each label on its edit's row, ending 5 pixels to the edit's left, wide
// enough for its text.
void BibliotecaTest::labels()
{
    QFETCH(QString, text);
    QFETCH(QString, control);
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    const auto found = std::find_if(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == text; });
    QVERIFY(found != labels.end());
    const QLabel* label = *found;
    const QRect edit = child(form, control)->geometry();
    QCOMPARE(label->geometry().right() + 1, edit.left() - 5);
    QCOMPARE(label->geometry().center().y(), edit.center().y());
    QVERIFY(label->width() >= label->sizeHint().width());
}

void BibliotecaTest::navigatorShowsOnlyItsFourButtons()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    QCOMPARE(recordwindows::visibleButtons(form->DBNavigator1),
        (QStringList{QStringLiteral("nbDelete=Apaga"), QStringLiteral("nbEdit=Edita"),
            QStringLiteral("nbPost=Confirma"), QStringLiteral("nbCancel=Cancela")}));
}

void BibliotecaTest::tabOrder()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    QCOMPARE(recordwindows::focusChain(form, form->DBEdit1),
        (QStringList{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "Panel1"}));
    QCOMPARE(form->DBNavigator1->focusPolicy(), Qt::NoFocus);
}

void BibliotecaTest::enterKeyRule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("Nome to Endereço") << "DBEdit1"
                                      << "DBEdit2";
    QTest::newRow("Endereço to Bairro") << "DBEdit2"
                                        << "DBEdit3";
    QTest::newRow("UF to CEP") << "DBEdit5"
                               << "DBEdit6";
    QTest::newRow("CEP past the panel back to Nome") << "DBEdit6"
                                                     << "DBEdit1";
}

void BibliotecaTest::enterKeyRule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    TBibliotecaForm* form = openWithRecord();
    press(form->DBNavigator1, DBNavigator::Edit);
    auto* edit = child<QLineEdit>(form, from);
    edit->setFocus();
    const QString text = edit->text();
    QSignalSpy returned(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(form->focusWidget()->objectName(), to);
    QCOMPARE(returned.count(), 0);
    QCOMPARE(edit->text(), text);
}

void BibliotecaTest::enterSkipsDisabledEdit()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    form->DBEdit2->setEnabled(false);
    form->DBEdit1->setFocus();
    QTest::keyClick(form->DBEdit1, Qt::Key_Enter);
    QCOMPARE(form->focusWidget(), form->DBEdit3);
}

void BibliotecaTest::typingRefusedUntilEdita()
{
    TBibliotecaForm* form = openWithRecord();
    form->DBEdit4->setFocus();
    QTest::keyClicks(form->DBEdit4, QStringLiteral("x"));
    QCOMPARE(form->DBEdit4->text(), QStringLiteral("Curitiba"));
    QCOMPARE(DataModulo->Biblioteca.state(), dataset::Table::State::Browse);

    press(form->DBNavigator1, DBNavigator::Edit);
    form->DBEdit4->setFocus();
    form->DBEdit4->end(false);
    QTest::keyClicks(form->DBEdit4, QStringLiteral(" PR"));
    press(form->DBNavigator1, DBNavigator::Post);
    QCOMPARE(DataModulo->BibliotecaCidade.asString(), QStringLiteral("Curitiba PR"));
}

void BibliotecaTest::focusGoesToNameAfterEveryButton_data()
{
    QTest::addColumn<QList<DBNavigator::Button>>("buttons");
    using Buttons = QList<DBNavigator::Button>;
    QTest::newRow("Edita") << Buttons{DBNavigator::Edit};
    QTest::newRow("Edita, Cancela") << Buttons{DBNavigator::Edit, DBNavigator::Cancel};
    QTest::newRow("Edita, Confirma") << Buttons{DBNavigator::Edit, DBNavigator::Post};
}

void BibliotecaTest::focusGoesToNameAfterEveryButton()
{
    QFETCH(QList<DBNavigator::Button>, buttons);
    TBibliotecaForm* form = openWithRecord();
    for (DBNavigator::Button button : buttons) {
        form->DBEdit5->setFocus();
        press(form->DBNavigator1, button);
        QCOMPARE(form->focusWidget(), form->DBEdit1);
    }
}

void BibliotecaTest::emptyTableEditaStartsTheRecord()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    QVERIFY(!form->DBNavigator1->button(DBNavigator::Delete)->isEnabled());
    QVERIFY(form->DBNavigator1->button(DBNavigator::Edit)->isEnabled());

    press(form->DBNavigator1, DBNavigator::Edit);
    QCOMPARE(DataModulo->Biblioteca.state(), dataset::Table::State::Insert);
    QTest::keyClicks(form->DBEdit1, QStringLiteral("Biblioteca do Bairro"));
    form->DBEdit6->setFocus();
    form->DBEdit6->home(false);
    QTest::keyClicks(form->DBEdit6, QStringLiteral("80010000"));
    press(form->DBNavigator1, DBNavigator::Post);

    QCOMPARE(m_fixture->folder.contents(library).size(), 1);
    QVERIFY(m_fixture->folder.contents(library).first().startsWith(QStringLiteral("Nome=Biblioteca do Bairro|")));
    QVERIFY(m_fixture->folder.contents(library).first().endsWith(QStringLiteral("|CEP=80010-000")));
    QVERIFY(form->DBNavigator1->button(DBNavigator::Delete)->isEnabled());
    QVERIFY(recordwindows::takeErrors().isEmpty());
}

void BibliotecaTest::deleteAnsweredCancelKeepsRecordAndMovesFocus()
{
    TBibliotecaForm* form = openWithRecord();
    testsupport::BoxAnswerer boxes;
    boxes.cancel();
    form->DBEdit3->setFocus();
    press(form->DBNavigator1, DBNavigator::Delete);

    const QList<testsupport::BoxAnswerer::SeenBox> seen = boxes.takeSeen();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QStringLiteral("Confirm"));
    QCOMPARE(seen[0].text, QStringLiteral("Delete record?"));
    QCOMPARE(seen[0].icon, QMessageBox::Question);
    QCOMPARE(seen[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(m_fixture->folder.contents(library).size(), 1);
    QCOMPARE(form->DBEdit1->text(), QStringLiteral("Biblioteca Central"));
    QCOMPARE(form->focusWidget(), form->DBEdit1);
}

void BibliotecaTest::deleteAnsweredOkDeletes()
{
    TBibliotecaForm* form = openWithRecord();
    testsupport::BoxAnswerer boxes;
    boxes.ok();
    press(form->DBNavigator1, DBNavigator::Delete);
    QCOMPARE(boxes.takeSeen().size(), 1);
    QVERIFY(m_fixture->folder.contents(library).isEmpty());
    QVERIFY(form->DBEdit1->text().isEmpty());
    QVERIFY(!form->DBNavigator1->button(DBNavigator::Delete)->isEnabled());
}

void BibliotecaTest::closingEnablesButtonThenMenuItemAndKeepsTheEdit()
{
    TBibliotecaForm* form = openWithRecord();
    press(form->DBNavigator1, DBNavigator::Edit);
    form->DBEdit2->setFocus();
    QTest::keyClicks(form->DBEdit2, QStringLiteral("Rua XV"));
    recordwindows::EnablingOrder order(m_fixture->menuItem.get(), m_fixture->button.get());
    QPointer<TBibliotecaForm> closing = form;
    Fixture::close(form);
    QVERIFY(!closing);
    QCOMPARE(order.take(), QStringLiteral("button;menu item"));
    QVERIFY(m_fixture->area->subWindowList().isEmpty());
    QCOMPARE(DataModulo->Biblioteca.state(), dataset::Table::State::Edit);

    form = m_fixture->open<TBibliotecaForm>();
    QVERIFY(form->DBNavigator1->button(DBNavigator::Post)->isEnabled());
    QVERIFY(form->DBNavigator1->button(DBNavigator::Cancel)->isEnabled());
    QCOMPARE(form->DBEdit2->text(), QStringLiteral("Rua XV"));
}

void BibliotecaTest::minimisedWindowOpensMinimised()
{
    TBibliotecaForm* form = m_fixture->open<TBibliotecaForm>();
    Fixture::frameOf(form)->showMinimized();
    Fixture::close(form);
    QFile ini(m_configuration.filePath(QStringLiteral("tomaril.INI")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("[TBibliotecaForm]"));
    QVERIFY(Fixture::frameOf(m_fixture->open<TBibliotecaForm>())->isMinimized());
}

TOMARIL_TEST_MAIN(BibliotecaTest)
#include "tst_biblioteca.moc"
