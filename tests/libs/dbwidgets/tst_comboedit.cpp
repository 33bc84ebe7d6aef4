/*
 * Tests a line edit with a button inside it, driven through real key and mouse events in a small
 * dialog. The Dialog fixture counts two signals: the edit's own buttonClicked and the clicks of
 * the dialog's default button, so a key that escapes the edit shows up as a click there. The tests
 * cover which gestures run the button, that Enter goes nowhere, the separate hints, and the room
 * kept for the button beside the text. Focus checks need an active window, so the fixture waits
 * for activation before it focuses the edit.
 */
#include "Catalogue.h"

#include <TestApplication.h>

#include <dbwidgets/ComboEdit.h>

#include <QDialog>
#include <QHelpEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using dbwidgets::ComboEdit;

namespace {

// A dialog whose default button would take an Enter that got through.
struct Dialog {
    // Declared first because the edit and the button are its children and are deleted with it; the
    // spies come after the objects they watch.
    QDialog dialog;
    ComboEdit* edit = new ComboEdit(&dialog);
    QPushButton* defaultButton = new QPushButton(QStringLiteral("OK"), &dialog);
    QSignalSpy runs{edit, &ComboEdit::buttonClicked};
    QSignalSpy defaultClicks{defaultButton, &QPushButton::clicked};

    Dialog()
    {
        dialog.resize(259, 80);
        edit->setGeometry(25, 11, 209, 21);
        defaultButton->setGeometry(25, 40, 80, 24);
        // QDialog clicks its default button when a child lets Enter through, which is what
        // enterIsSwallowed watches for.
        defaultButton->setDefault(true);
        dialog.show();
        if (!QTest::qWaitForWindowActive(&dialog))
            qFatal("the dialog did not become active");
        edit->setFocus();
    }
};

QString toolTipShownOver(QWidget* widget)
{
    // The event is sent directly, so the test does not have to hover and wait for the tip delay.
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    return shown;
}

} // namespace

class ComboEditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buttonAndAltDownRun_data();
    void buttonAndAltDownRun();
    void enterIsSwallowed_data();
    void enterIsSwallowed();
    void hintsAndGlyph();
    void buttonStaysClearOfTheText();
};

void ComboEditTest::buttonAndAltDownRun_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("runs");
    QTest::newRow("click on the button") << "click" << 1;
    QTest::newRow("Alt+Down") << "alt-down" << 1;
    QTest::newRow("Down alone") << "down" << 0;
    QTest::newRow("Alt+Up") << "alt-up" << 0;
}

void ComboEditTest::buttonAndAltDownRun()
{
    QFETCH(QString, gesture);
    QFETCH(int, runs);
    Dialog dialog;
    // Some text in the box shows whether a gesture changes it as a side effect.
    QTest::keyClicks(dialog.edit, QStringLiteral("Machado"));
    if (gesture == QLatin1String("click"))
        QTest::mouseClick(dialog.edit->button(), Qt::LeftButton);
    else if (gesture == QLatin1String("alt-down"))
        QTest::keyClick(dialog.edit, Qt::Key_Down, Qt::AltModifier);
    else if (gesture == QLatin1String("down"))
        QTest::keyClick(dialog.edit, Qt::Key_Down);
    else
        QTest::keyClick(dialog.edit, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(dialog.runs.size(), runs);
    QCOMPARE(dialog.edit->text(), QStringLiteral("Machado"));
    // The click on the button must leave the focus in the edit, so typing can go on.
    QVERIFY(dialog.edit->hasFocus());
    QVERIFY(dialog.dialog.isVisible());
}

void ComboEditTest::enterIsSwallowed_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void ComboEditTest::enterIsSwallowed()
{
    QFETCH(int, key);
    Dialog dialog;
    // Not even the edit's own returnPressed may fire, so code listening for Enter here would hear
    // nothing.
    QSignalSpy returnPressed(dialog.edit, &QLineEdit::returnPressed);
    QTest::keyClick(dialog.edit, Qt::Key(key));
    QVERIFY(dialog.runs.isEmpty());
    QVERIFY(dialog.defaultClicks.isEmpty());
    QVERIFY(returnPressed.isEmpty());
    QVERIFY(dialog.dialog.isVisible());
    // 0 is the result a dialog starts with; together with being visible it shows that the dialog
    // was not accepted.
    QCOMPARE(dialog.dialog.result(), 0);
    QVERIFY(dialog.edit->hasFocus());
}

void ComboEditTest::hintsAndGlyph()
{
    Dialog dialog;
    dialog.edit->setToolTip(QStringLiteral("Digite o título ou parte dele"));
    dialog.edit->setButtonHint(QStringLiteral("Busca"));
    QCOMPARE(toolTipShownOver(dialog.edit), QStringLiteral("Digite o título ou parte dele"));
    QCOMPARE(toolTipShownOver(dialog.edit->button()), QStringLiteral("Busca"));
    QCOMPARE(dialog.edit->buttonHint(), QStringLiteral("Busca"));
    QPixmap check(16, 16);
    check.fill(Qt::red);
    dialog.edit->setGlyph(QIcon(check));
    // QIcon has no equality operator, so the cache keys are compared. Two null icons share the key
    // 0, which is why the glyph is also checked for not being null.
    QCOMPARE(dialog.edit->button()->icon().cacheKey(), dialog.edit->glyph().cacheKey());
    QVERIFY(!dialog.edit->glyph().isNull());
    // The button takes no focus and is disabled with the box.
    QCOMPARE(dialog.edit->button()->focusPolicy(), Qt::NoFocus);
    dialog.edit->setEnabled(false);
    QVERIFY(!dialog.edit->button()->isEnabled());
}

void ComboEditTest::buttonStaysClearOfTheText()
{
    Dialog dialog;
    dialog.edit->setMaxLength(40);
    // Five characters more than the limit, so the last five are dropped.
    QTest::keyClicks(dialog.edit, QString(45, u'x'));
    QCOMPARE(dialog.edit->text().size(), 40);
    const QRect button = dialog.edit->button()->geometry();
    QVERIFY(dialog.edit->rect().contains(button));
    // QRect::right() is the last pixel inside, hence the - 1. With a frame of 2 and the width of
    // 209 the button ends at 206.
    QCOMPARE(button.right(), dialog.edit->width() - 1 - dialog.edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    // The right margin must be at least as wide as the button, or long text would run beneath it.
    QVERIFY(dialog.edit->textMargins().right() >= button.width());
    // The button has to follow the new width; with a frame of 2 its right edge moves to 297.
    dialog.edit->resize(300, 21);
    QCOMPARE(dialog.edit->button()->geometry().right(), 300 - 1 - dialog.edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
}

TOMARIL_TEST_MAIN(ComboEditTest)
#include "tst_comboedit.moc"
