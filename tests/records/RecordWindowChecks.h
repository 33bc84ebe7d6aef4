#pragma once

// Checks that several record windows share: the frame, the navigator's
// panel, the edits and their labels, the Enter key, the focus after the
// navigator's buttons, refused typing and the one question asked. Each stops
// at its first failing QCOMPARE/QVERIFY; a test that goes on after calling
// one returns if QTest::currentTestFailed().

#include "RecordWindowFixture.h"

#include <BoxAnswerer.h>

#include <dataset/DataSource.h>
#include <dataset/Table.h>
#include <dbwidgets/DBEdit.h>
#include <dbwidgets/DBNavigator.h>

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace recordwindows {

// The window's name, its frame's caption and icon, and its client size.
inline void checkFrame(const QWidget* form, const QString& objectName, const QString& caption, const QSize& size)
{
    QCOMPARE(form->objectName(), objectName);
    QCOMPARE(Fixture::frameOf(form)->windowTitle(), caption);
    QCOMPARE(form->size(), size);
    QVERIFY(!Fixture::frameOf(form)->windowIcon().isNull());
}

// The navigator fills "Panel1", a strip at `panelGeometry` that takes no
// focus, and moves through `source`.
inline void checkNavigatorPanel(const QWidget* form, const dbwidgets::DBNavigator* navigator,
    const QRect& panelGeometry, const dataset::DataSource* source)
{
    auto* panel = child(form, QStringLiteral("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), panelGeometry);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    QCOMPARE(navigator->parentWidget(), panel);
    QCOMPARE(navigator->geometry(), panel->contentsRect());
    QCOMPARE(navigator->dataSource(), source);
}

// The hints of all nine navigator buttons, as visibleButtons() gives them.
inline QStringList everyNavigatorButton()
{
    return {QStringLiteral("nbFirst=Primeiro"), QStringLiteral("nbPrior=Anterior"), QStringLiteral("nbNext=Próximo"),
        QStringLiteral("nbLast=Último"), QStringLiteral("nbInsert=Insere"), QStringLiteral("nbDelete=Apaga"),
        QStringLiteral("nbEdit=Edita"), QStringLiteral("nbPost=Confirma"), QStringLiteral("nbCancel=Cancela")};
}

// The label showing `text` stands on the row of `control`, ends 5 pixels to
// its left and is wide enough for its text.
inline void checkLabelBeside(const QWidget* form, const QString& text, const QString& control)
{
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    const auto found = std::find_if(labels.begin(), labels.end(), [&](const QLabel* l) { return l->text() == text; });
    QVERIFY2(found != labels.end(), qPrintable(text));
    const QLabel* label = *found;
    const QWidget* beside = child(form, control);
    QVERIFY2(beside, qPrintable(control));
    const QRect edit = beside->geometry();
    QCOMPARE(label->geometry().right() + 1, edit.left() - 5);
    QCOMPARE(label->geometry().center().y(), edit.center().y());
    QVERIFY(label->width() >= label->sizeHint().width());
}

// The control `name` is a control of the window itself, at `geometry`, in
// the window's font.
inline void checkPlaced(const QWidget* form, const QString& name, const QRect& geometry)
{
    const QWidget* control = child(form, name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->parentWidget(), form);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font(), form->font());
}

// A table of a window's edits: each a control of the window itself, at its
// place, bound to its field of the window's data source, taking at most
// maxLength characters.
struct EditPlacement {
    static void addColumns()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("maxLength");
    }

    static void checkRow(const QWidget* form, const dataset::DataSource* source)
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, field);
        QFETCH(int, maxLength);
        auto* edit = child<dbwidgets::DBEdit>(form, name);
        QVERIFY2(edit, qPrintable(name));
        QCOMPARE(edit->parentWidget(), form);
        QCOMPARE(edit->geometry(), geometry);
        QCOMPARE(edit->dataSource(), source);
        QCOMPARE(edit->dataField(), field);
        QCOMPARE(edit->maxLength(), maxLength);
    }
};

// A table of labels, each with the control it stands beside (see
// checkLabelBeside()).
struct LabelPlacement {
    static void addColumns()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("control");
    }

    static void checkRow(const QWidget* form)
    {
        QFETCH(QString, text);
        QFETCH(QString, control);
        checkLabelBeside(form, text, control);
    }
};

// A table of Enter key steps while editing: Enter in the edit `from` moves
// the focus to `to`, and neither reaches the edit nor changes its text.
struct EnterKeyStep {
    static void addColumns()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
    }

    static void checkRow(const QWidget* form, const dbwidgets::DBNavigator* navigator)
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        press(navigator, dbwidgets::DBNavigator::Edit);
        auto* edit = child<QLineEdit>(form, from);
        QVERIFY2(edit, qPrintable(from));
        edit->setFocus();
        const QString text = edit->text();
        QSignalSpy returned(edit, &QLineEdit::returnPressed);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(form->focusWidget());
        QCOMPARE(form->focusWidget()->objectName(), to);
        QCOMPARE(returned.count(), 0);
        QCOMPARE(edit->text(), text);
    }
};

// A table of navigator button sequences: after each button pressed with the
// focus on `start`, the focus is on `target`.
struct FocusAfterEveryButton {
    using Buttons = QList<dbwidgets::DBNavigator::Button>;

    static void addColumns() { QTest::addColumn<Buttons>("buttons"); }

    static void checkRow(
        const QWidget* form, const dbwidgets::DBNavigator* navigator, QWidget* start, const QWidget* target)
    {
        QFETCH(Buttons, buttons);
        for (const dbwidgets::DBNavigator::Button button : buttons) {
            start->setFocus();
            press(navigator, button);
            QCOMPARE(form->focusWidget(), target);
        }
    }
};

// While `table` browses, typing `typed` into `edit` leaves it showing `shown`
// and the table browsing.
inline void checkTypingRefused(QLineEdit* edit, const QString& typed, const QString& shown, const dataset::Table& table)
{
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(table.state(), dataset::Table::State::Browse);
}

// Exactly one message box came up, with `title` and `text`.
inline void checkOneQuestion(
    const QList<testsupport::BoxAnswerer::SeenBox>& seen, const QString& title, const QString& text)
{
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().title, title);
    QCOMPARE(seen.front().text, text);
}

} // namespace recordwindows
