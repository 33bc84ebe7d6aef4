// The order of text indexes: case and accents set aside first, then the exact text.
#include <TableFiles.h>
#include <TestApplication.h>

#include <dataset/Table.h>

#include <QTest>

using dataset::FieldKind;
using dataset::Table;

namespace {

// The table is made from the words in the order given, one record each, so a test can tell index
// order from the order in which records were stored.
struct Words {
    testsupport::TableFiles files;
    Table table{QStringLiteral("Palavra")};

    explicit Words(const QStringList& words)
    {
        QList<QVariantList> rows;
        for (const QString& word : words)
            rows.append({word});
        files.create(QStringLiteral("Palavra.db"),
                     {QStringLiteral("Palavra"),
                      {{QStringLiteral("Texto"), FieldKind::Text, 20}},
                      {{QStringLiteral("itexto"), {{QStringLiteral("Texto")}}}}},
                     rows);
        table.setDirectory(files.directory());
        table.setFileName(QStringLiteral("Palavra.db"));
        // Both inOrder() and the tests' findNearest() go by this index, so it is chosen before the
        // table opens.
        table.setIndexName(QStringLiteral("itexto"));
        table.open();
    }

    QString current() const { return table.field(QStringLiteral("Texto")).asString(); }

    // Walks the whole table and leaves it past the last record, so current() is of no use
    // afterwards until the table is moved.
    QStringList inOrder()
    {
        QStringList words;
        for (table.first(); !table.eof(); table.next())
            words << current();
        return words;
    }
};

} // namespace

class CollationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void indexOrder();
    void nearestIgnoresCaseAndAccents_data();
    void nearestIgnoresCaseAndAccents();
};

void CollationTest::indexOrder()
{
    // With accents aside "ação" is "acao" and comes before "acordo". "Casa" and "casa" are then
    // equal, and the exact text decides: capital C has the lower code. E, É and é are ordered in
    // the same way.
    const QStringList expected = {
        QStringLiteral("1984"),     QStringLiteral("abelha"),  QStringLiteral("ação"),    QStringLiteral("acordo"),
        QStringLiteral("Árvore"),   QStringLiteral("Caçador"), QStringLiteral("Cadeira"), QStringLiteral("Casa"),
        QStringLiteral("casa"),     QStringLiteral("Dom"),     QStringLiteral("Dom Casmurro"), QStringLiteral("E"),
        QStringLiteral("É"),        QStringLiteral("é"),       QStringLiteral("Zebra"),   QStringLiteral("Ωmega"),
    };
    QStringList shuffled = expected;
    // Reversing also turns round the words that differ by case or accent alone, such as "casa" and
    // "Casa", so stored order cannot pass for the right tie order. After the rotation the list
    // starts at "Dom Casmurro".
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    Words words(shuffled);
    QCOMPARE(words.inOrder(), expected);
}

void CollationTest::nearestIgnoresCaseAndAccents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::newRow("small letters find capitals") << "casa" << "Casa";
    QTest::newRow("capitals find small letters") << "ABELHA" << "abelha";
    QTest::newRow("accent typed, none stored") << "ábelha" << "abelha";
    QTest::newRow("no accent typed, one stored") << "arvore" << "Árvore";
    // The typed text may be just the start of a word: "cacad" stops at the first entry not below
    // it.
    QTest::newRow("a cedilla typed as c") << "cacad" << "Caçador";
    QTest::newRow("accented capital finds every e") << "É" << "E";
}

void CollationTest::nearestIgnoresCaseAndAccents()
{
    QFETCH(QString, typed);
    QFETCH(QString, found);
    Words words({QStringLiteral("Casa"), QStringLiteral("casa"), QStringLiteral("abelha"), QStringLiteral("Árvore"),
                 QStringLiteral("Caçador"), QStringLiteral("é"), QStringLiteral("E")});
    // The last word in the index is "é", which no row expects, so a search that left the table
    // where it was would fail.
    words.table.last();
    words.table.findNearest(typed);
    QCOMPARE(words.current(), found);
}

TOMARIL_TEST_MAIN(CollationTest)
#include "tst_collation.moc"
