#pragma once

// Two small tables for the widget tests: books, each naming a style by its
// name and by its code, and the styles.

#include <TableFiles.h>

#include <dataset/DataSource.h>
#include <dataset/Table.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace catalogue {

inline dataset::TableSchema bookSchema()
{
    using dataset::FieldKind;
    return {QStringLiteral("Book"),
            {{QStringLiteral("Title"), FieldKind::Text, 40},
             {QStringLiteral("Shelf"), FieldKind::Text, 20},
             {QStringLiteral("Postcode"), FieldKind::Text, 9},
             {QStringLiteral("Bought"), FieldKind::Date},
             {QStringLiteral("Price"), FieldKind::Currency},
             {QStringLiteral("OnLoan"), FieldKind::Boolean},
             {QStringLiteral("StyleName"), FieldKind::Text, 40},
             {QStringLiteral("StyleCode"), FieldKind::Text, 1},
             {QStringLiteral("Notes"), FieldKind::Text, 100},
             {QStringLiteral("Code"), FieldKind::AutoInc}},
            {{QStringLiteral("iTitle"), {{QStringLiteral("Title")}}},
             {QStringLiteral("iCode"), {{QStringLiteral("Code")}}}}};
}

// In title order; the style name and code of each point at the styles below.
inline QList<QVariantList> books()
{
    return {
        {QStringLiteral("Dom Casmurro"), QStringLiteral("A-01"), QStringLiteral("01310-100"), QDate(2024, 3, 5), 1234.5,
         true, QStringLiteral("Romance"), QStringLiteral("1")},
        {QStringLiteral("Iracema"), QStringLiteral("A-02"), {}, {}, {}, false, QStringLiteral("Poesia"),
         QStringLiteral("7")},
        {QStringLiteral("Memórias Póstumas"), {}, {}, {}, {}, {}, QStringLiteral("Naturalismo"), QStringLiteral("0")},
        {QStringLiteral("O Cortiço"), QStringLiteral("07"), {}, {}, {}, {}, {}, {}},
    };
}

inline dataset::TableSchema styleSchema()
{
    using dataset::FieldKind;
    return {QStringLiteral("Style"),
            {{QStringLiteral("Name"), FieldKind::Text, 40}, {QStringLiteral("Code"), FieldKind::AutoInc}},
            {{QStringLiteral("iName"), {{QStringLiteral("Name")}}}, {QStringLiteral("iCode"), {{QStringLiteral("Code")}}}}};
}

// Numbered 1 to 11 in this order; codes from 10 on do not fit a book's StyleCode.
inline QStringList styleNames()
{
    return {QStringLiteral("Romance"), QStringLiteral("Poesia"), QStringLiteral("Conto"), QStringLiteral("Drama"),
            QStringLiteral("Ensaio"), QStringLiteral("Fábula"), QStringLiteral("Humor"), QStringLiteral("Lenda"),
            QStringLiteral("Mito"), QStringLiteral("Sátira"), QStringLiteral("Terror")};
}

inline QStringList styleNamesInOrder()
{
    return {QStringLiteral("Conto"), QStringLiteral("Drama"),  QStringLiteral("Ensaio"), QStringLiteral("Fábula"),
            QStringLiteral("Humor"), QStringLiteral("Lenda"),  QStringLiteral("Mito"),   QStringLiteral("Poesia"),
            QStringLiteral("Romance"), QStringLiteral("Sátira"), QStringLiteral("Terror")};
}

// Both tables open, books in title order, styles in name order; neither
// data source starts an edit by itself.
struct Fixture {
    testsupport::TableFiles files;
    dataset::Table books{QStringLiteral("Book")};
    dataset::Table styles{QStringLiteral("Style")};
    dataset::DataSource bookSource;
    dataset::DataSource styleSource;

    Fixture()
    {
        QList<QVariantList> styleRows;
        for (const QString& name : styleNames())
            styleRows.append({name});
        files.create(QStringLiteral("Book.db"), bookSchema(), catalogue::books());
        files.create(QStringLiteral("Style.db"), styleSchema(), styleRows);
        books.setDirectory(files.directory());
        books.setFileName(QStringLiteral("Book.db"));
        for (const dataset::FieldDef& def : bookSchema().fields)
            books.addField(def);
        books.field(QStringLiteral("Postcode")).setEditMask(QStringLiteral("99999-999;1;_"));
        books.field(QStringLiteral("Bought")).setEditMask(QStringLiteral("99/99/99;1;_"));
        books.setIndexName(QStringLiteral("iTitle"));
        styles.setDirectory(files.directory());
        styles.setFileName(QStringLiteral("Style.db"));
        styles.setIndexName(QStringLiteral("iName"));
        books.open();
        styles.open();
        bookSource.setAutoEdit(false);
        styleSource.setAutoEdit(false);
        bookSource.setTable(&books);
        styleSource.setTable(&styles);
    }

    QString text(const char* field) const { return books.field(QLatin1String(field)).asString(); }
    QString title() const { return text("Title"); }
    QString styleName() const { return styles.field(QStringLiteral("Name")).asString(); }
    void goToBook(const QString& title)
    {
        if (!books.locate(QStringLiteral("Title"), title))
            qFatal("no such book");
    }
    void goToStyle(const QString& name)
    {
        if (!styles.locate(QStringLiteral("Name"), name))
            qFatal("no such style");
    }
};

// A shown, active window to put the controls under test in.
struct Window {
    QWidget widget;

    Window()
    {
        widget.resize(400, 300);
        widget.show();
        widget.activateWindow();
        if (!QTest::qWaitForWindowActive(&widget))
            qFatal("the test window did not become active");
    }

    template <typename Control>
    Control* add(int y = 10)
    {
        auto* control = new Control(&widget);
        control->setGeometry(10, y, 200, 24);
        control->show();
        return control;
    }
};

// One step of a script of cursor moves such as "nearest:Estilo 300;next*200":
// its text, its verb and argument, and how many times to make it.
struct Move {
    QString text;
    QString verb;
    QString argument;
    int times = 1;
};

inline QList<Move> movesOf(const QString& script)
{
    QList<Move> moves;
    for (const QString& step : script.split(QLatin1Char(';'))) {
        const QStringList parts = step.split(QLatin1Char('*'));
        moves.append({step, parts[0].section(QLatin1Char(':'), 0, 0), parts[0].section(QLatin1Char(':'), 1),
                      parts.size() > 1 ? parts[1].toInt() : 1});
    }
    return moves;
}

// Makes a move every table knows; false for a verb left to the caller.
inline bool moveCursor(dataset::Table& table, const Move& move)
{
    if (move.verb == QLatin1String("next"))
        table.next();
    else if (move.verb == QLatin1String("prior"))
        table.prior();
    else if (move.verb == QLatin1String("first"))
        table.first();
    else if (move.verb == QLatin1String("last"))
        table.last();
    else if (move.verb == QLatin1String("nearest"))
        table.findNearest(move.argument);
    else
        return false;
    return true;
}

} // namespace catalogue
