/*
 * Checks the window that sets the counters of books and clients to zero. Every test starts with a
 * book whose counter is 9, except where the tables are emptied, so a reset that did nothing would
 * be noticed. The reset needs both the ticked box CB5 and an OK to the question, which is queued
 * before BitBtn1 is clicked. Results are mostly read from the data folder and not through the
 * module's tables, whose filter could hide a record.
 */
#include "MaintenanceFixture.h"

#include <maintenance/Reinicializa.h>

#include <dataset/Filter.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

using maintenance::Fixture;

namespace {

const QString question = QStringLiteral("Todos os Contadores de Estatísticas serão Zerados. Confirma?");

// Picks the counters out of records written as "field=value" parts joined by '|'. From a part
// "Contador=9" the first 9 characters, the name and the equals sign, are cut off and 9 is left. A
// record without such a part adds nothing, so the length of the list counts too.
QList<int> countersOf(const QStringList& records)
{
    QList<int> counters;
    for (const QString& record : records)
        for (const QString& value : record.split(u'|'))
            if (value.startsWith(QStringLiteral("Contador=")))
                counters << value.mid(9).toInt();
    return counters;
}

} // namespace

class ReinicializaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        m_form = std::make_unique<TReinicializaForm>();
        m_form->show();
        m_fixture->module->Livro.edit();
        m_fixture->module->LivroContador.setValue(9);
        m_fixture->module->Livro.post();
    }

    void cleanup()
    {
        m_form.reset();
        m_fixture.reset();
        testsupport::TestApplication::instance().takeErrors();
    }

    void nothingWithoutTheCheckBoxOrTheAnswer_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("not ticked") << false << QStringList();
        QTest::newRow("cancelled") << true << QStringList{question};
    }

    // Without the tick no question may appear at all, so an answer is queued only for the ticked
    // row. In both rows the full contents of the tables must be the same afterwards.
    void nothingWithoutTheCheckBoxOrTheAnswer()
    {
        QFETCH(bool, ticked);
        QFETCH(QStringList, asked);
        Fixture& f = *m_fixture;
        const QHash<QString, QStringList> before = f.folder.everything();
        m_form->CB5->setChecked(ticked);
        if (ticked)
            f.boxes.cancel();
        m_form->BitBtn1->click();
        QCOMPARE(f.texts(), asked);
        QCOMPARE(f.folder.everything(), before);
    }

    // Every counter ends at 0, whatever the order and the filter in force;
    // each table is left on its last record and the box stays ticked.
    void resetsEveryCounter_data()
    {
        QTest::addColumn<QString>("bookIndex");
        QTest::addColumn<bool>("filtered");
        QTest::newRow("by title") << "Ititulo" << false;
        // The hard case for a walk through the table: writing 0 changes the key that the records
        // are sorted by, so a record can move while the reset is under way.
        QTest::newRow("by counter") << "icontador" << false;
        QTest::newRow("lent books hidden") << "iTitulo" << true;
    }

    void resetsEveryCounter()
    {
        QFETCH(QString, bookIndex);
        QFETCH(bool, filtered);
        Fixture& f = *m_fixture;
        f.module->Livro.edit();
        // The book marked here is the one that the filter of the last row hides. Its counter must
        // become 0 as well.
        f.module->LivroRetirada.setValue(true);
        f.module->Livro.post();
        f.module->Livro.setIndexName(bookIndex);
        f.module->Cliente.setIndexName(QStringLiteral("iContador"));
        if (filtered)
            f.module->Livro.setFilter(dataset::FilterExpression::parse(QStringLiteral("Retirada=false")));
        // Makes sure that the 9 has reached the file, or the zeros below would prove nothing.
        QVERIFY(countersOf(f.folder.contents("Livro.DB")).contains(9));
        m_form->CB5->setChecked(true);
        f.boxes.ok();

        m_form->BitBtn1->click();

        QCOMPARE(f.texts(), QStringList{question});
        QCOMPARE(countersOf(f.folder.contents("Livro.DB")), (QList<int>{0, 0, 0}));
        QCOMPARE(countersOf(f.folder.contents("Cliente.DB")), (QList<int>{0, 0, 0}));
        QVERIFY(f.module->Livro.eof() || !f.module->Livro.isEmpty());
        // Compares the position before and after a jump to the end; they are equal only if the
        // table was on its last record already.
        const auto lastOf = [](dataset::Table& table) {
            const auto here = table.bookmark();
            table.last();
            return here == table.bookmark();
        };
        QVERIFY(lastOf(f.module->Livro));
        QVERIFY(lastOf(f.module->Cliente));
        QVERIFY(m_form->CB5->isChecked());
        // The filter is in force again after the reset: 2 of the 3 books are visible.
        QCOMPARE(f.module->Livro.recordCount(), filtered ? 2 : 3);
    }

    // The reset keeps an unfinished edit: the new name must be in the file, in exactly one record,
    // next to the zeroed counter.
    void pendingEditIsPostedFirst()
    {
        Fixture& f = *m_fixture;
        f.module->Cliente.edit();
        f.module->ClienteNome.setValue(QStringLiteral("Ana Souza Lima"));
        m_form->CB5->setChecked(true);
        f.boxes.ok();
        m_form->BitBtn1->click();
        QVERIFY(f.folder.contents("Cliente.DB").filter("Ana Souza Lima").size() == 1);
        QCOMPARE(countersOf(f.folder.contents("Cliente.DB")), (QList<int>{0, 0, 0}));
    }

    void emptyTablesStayEmpty()
    {
        m_form.reset();
        m_fixture.reset();
        m_fixture = std::make_unique<Fixture>();
        Fixture& f = *m_fixture;
        for (dataset::Table* table : {static_cast<dataset::Table*>(&f.module->Livro), static_cast<dataset::Table*>(&f.module->Cliente)})
            while (!table->isEmpty()) {
                // Each removal gets an OK of its own, and the texts of those boxes are thrown away
                // after the loop.
                f.boxes.ok();
                table->remove();
            }
        f.boxes.takeSeen();
        m_form = std::make_unique<TReinicializaForm>();
        m_form->CB5->setChecked(true);
        f.boxes.ok();
        m_form->BitBtn1->click();
        QVERIFY(f.folder.contents("Livro.DB").isEmpty());
        QVERIFY(f.folder.contents("Cliente.DB").isEmpty());
    }

    // The command's menu item stays greyed through any number of resets and
    // comes back with the window's close, however it is closed.
    void menuItemComesBackOnClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancela") << "Cancela";
        QTest::newRow("close box") << "close box";
    }

    void menuItemComesBackOnClose()
    {
        QFETCH(QString, how);
        // The window was shown by init; it is hidden so that showFor can open it for the command.
        m_form->hide();
        QAction command(QStringLiteral("Re&inicializa"));
        m_form->CB5->setChecked(true);
        bool greyedMeanwhile = true;
        // Runs inside showFor, which returns only when the window is closed. Two resets are made
        // first, with one OK for each, and the menu item is looked at while the window is still
        // open.
        QTimer::singleShot(0, this, [&] {
            m_fixture->boxes.ok().ok();
            m_form->BitBtn1->click();
            m_form->BitBtn1->click();
            greyedMeanwhile = !command.isEnabled() && m_form->isVisible();
            if (how == "Cancela")
                m_form->BitBtn2->click();
            else
                m_form->close();
        });
        m_form->showFor(&command);
        QVERIFY(greyedMeanwhile);
        QVERIFY(command.isEnabled());
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_form->CB5->isChecked());
    }

private:
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<TReinicializaForm> m_form;
};

TOMARIL_TEST_MAIN(ReinicializaTest)
#include "tst_reinicializa.moc"
